// talven-headless: runs the game without a window and writes what it showed and played.
#include <stdio.h>
#include <string>
#include "runtime/headless/options.h"
#include "runtime/headless/session.h"
#include "runtime/replay/replay.h"

int main(int argc, char **argv) {
    HeadlessOptions options;
    std::string error;
    if (!parse_options(argc, argv, &options, &error)) {
        fprintf(stderr, "talven-headless: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        fputs(headless_usage(), stdout);
        return 0;
    }
    if (options.version) {
        printf("talven-headless %s\n", replay_game_version());
        return 0;
    }
    SessionResult result;
    const bool ran = run_session(options, &result, &error);
    if (!result.warning.empty())
        fprintf(stderr, "talven-headless: %s\n", result.warning.c_str());
    if (!ran) {
        fprintf(stderr, "talven-headless: %s\n", error.c_str());
        return 2;
    }
    printf("%s\n", session_summary(result).c_str());
    if (!result.replay_check.empty()) {
        fprintf(stderr, "talven-headless: %s\n", result.replay_check.c_str());
        return 2;
    }
    return 0;
}
