// Saves told to the front end through the save hook of the module's file layer: each one written, and the failed ones.
#include "runtime/frontend/save_report.h"
#include "game/save/save_file.h"

static void (*g_say)(const char *reason);
static void (*g_written)(void);
static int32_t g_failures;

static void hear_step(int32_t step) {
    if (step == SAVE_STEP_RENAMED && g_written)
        g_written();
    if (step != SAVE_STEP_FAILED)
        return;
    g_failures++;
    if (g_say)
        g_say(save_failure());
}

void save_report_listen(void (*say)(const char *reason)) {
    g_say = say;
    g_failures = 0;
    g_save_step_hook = hear_step;
}

void save_report_on_written(void (*written)(void)) {
    g_written = written;
    g_save_step_hook = hear_step;
}

int32_t save_report_failures(void) { return g_failures; }
