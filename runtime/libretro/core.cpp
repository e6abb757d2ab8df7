// The libretro entry points: the game module on the runtime core, driven one frontend frame at a time.
#include "runtime/libretro/core.h"
#include <string.h>
#include <vector>
#include "game/state/game_view.h"
#include "runtime/common/version.h"
#include "runtime/frontend/machine_start.h"
#include "runtime/frontend/save_report.h"
#include "runtime/libretro/log.h"
#include "runtime/libretro/picture.h"
#include "runtime/libretro/save_folder.h"
#include "runtime/libretro/save_state.h"
#include "runtime/snapshot/snapshot.h"

CoreFrontend g_frontend;
LibretroState g_state;

static uint32_t g_pixels[RT_SCREEN_W * RT_SCREEN_H];
static int32_t g_running;               // a game is loaded and started
static int32_t g_last_scene;            // for the log line on each change of screen
static int32_t g_last_pressed;          // for the log line on each press and release of the panel
static std::vector<uint8_t> g_power_on; // the game as loaded, for a restart in the same process

extern "C" {

RETRO_API unsigned retro_api_version(void) { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
    g_frontend.environment = cb;
    bool no_game = true;
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    retro_log_callback log{};
    core_log_use(cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) ? log.log : nullptr);
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { g_frontend.video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { g_frontend.audio_batch = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { g_frontend.input_poll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { g_frontend.input_state = cb; }
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_get_system_info(struct retro_system_info *info) {
    memset(info, 0, sizeof *info);
    info->library_name = "Talven";
    info->library_version = TALVEN_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(struct retro_system_av_info *info) {
    memset(info, 0, sizeof *info);
    info->geometry.base_width = RT_SCREEN_W;
    info->geometry.base_height = RT_SCREEN_H;
    info->geometry.max_width = RT_SCREEN_W;
    info->geometry.max_height = RT_SCREEN_H;
    info->geometry.aspect_ratio = 3.0f / 4.0f;
    info->timing.fps = RT_FRAME_RATE;
    info->timing.sample_rate = AUDIO_RATE;
}

RETRO_API void retro_init(void) {
    machine_install_assets(nullptr, nullptr, 0);
    // The module's globals are zero only once, when the library is loaded; a later start (a reset,
    // another load without unloading the library) goes back to this picture of them.
    if (g_power_on.empty()) {
        rt_reset();
        g_power_on.resize(game_snapshot_size());
        game_snapshot_save(g_power_on.data(), g_power_on.size());
    }
}

RETRO_API void retro_deinit(void) {
    if (g_running)
        rt_stop();
    g_running = 0;
    core_log_use(nullptr);
}

static void describe_controls(void) {
    static const retro_input_descriptor kControls[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Finger left"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Finger right"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, "Finger up"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, "Finger down"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, "Touch (hold; release drops a charge)"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, "Touch (hold; release drops a charge)"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "Pause"},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, "Finger left / right"},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y, "Finger up / down"},
        {0, 0, 0, 0, nullptr},
    };
    g_frontend.environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor *>(kControls));
}

// The machine at power-on with the game started: the frame the frontend sees first follows.
// Every failed save is one line in the log.
static void log_save_failure(const char *reason) { core_log(RETRO_LOG_ERROR, "%s", reason); }

static void start_game(void) {
    char error[300];
    if (!g_power_on.empty() && !game_snapshot_load(g_power_on.data(), g_power_on.size(), error, sizeof error)) {
        core_log(RETRO_LOG_ERROR, "%s", error);
    }
    finger_reset(&g_state.finger);
    g_state.ended = 0;
    g_last_scene = -1;
    g_last_pressed = 0;
    save_report_listen(log_save_failure);
    machine_start_mixer(&g_state.mixer, 0);
}

RETRO_API bool retro_load_game(const struct retro_game_info *) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!g_frontend.environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        core_log(RETRO_LOG_ERROR, "the frontend cannot show XRGB8888 pictures");
        return false;
    }
    describe_controls();
    const char *save_dir = nullptr;
    if (!g_frontend.environment(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, &save_dir))
        save_dir = nullptr;
    save_folder_choose(save_dir);
    start_game();
    g_running = 1;
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const struct retro_game_info *, size_t) { return false; }

RETRO_API void retro_unload_game(void) {
    if (g_running) {
        core_log(RETRO_LOG_DEBUG, "unloaded after frame %u", rt_frame_index());
        rt_stop();
    }
    g_running = 0;
}

RETRO_API unsigned retro_get_region(void) { return RETRO_REGION_NTSC; }

static void note_scene(void) {
    GameView view{};
    rt_game_view(&view);
    if (view.scene == g_last_scene)
        return;
    g_last_scene = view.scene;
    core_log(RETRO_LOG_DEBUG, "screen %d from frame %u", view.scene, rt_frame_index());
}

// Debug lines that tell a frontend's user (or a test driving a real frontend) what the game received.
static void note_panel(const PanelFrame &panel) {
    if (panel.pressed == g_last_pressed)
        return;
    g_last_pressed = panel.pressed;
    if (panel.pressed) {
        core_log(RETRO_LOG_DEBUG, "panel pressed at %d, %d on frame %u", panel.x, panel.y, rt_frame_index() + 1);
    } else {
        core_log(RETRO_LOG_DEBUG, "panel released on frame %u", rt_frame_index() + 1);
    }
}

RETRO_API void retro_run(void) {
    const PanelFrame panel = input_read();
    note_panel(panel);
    if (g_running && !g_state.ended) {
        if (panel.pause && !rt_paused())
            rt_request_pause();
        rt_set_touch(panel.pressed, panel.x, panel.y);
        if (!rt_frame()) {
            // The overlay's EXIT: the game has ended, so the frontend closes the core.
            g_state.ended = 1;
            core_log(RETRO_LOG_INFO, "the game has ended");
            g_frontend.environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
        }
        note_scene();
    }
    picture_compose(g_pixels);
    if (g_state.finger.pad_shown)
        picture_draw_cursor(g_pixels, panel.x, panel.y, panel.pressed);
    if (g_frontend.video)
        g_frontend.video(g_pixels, RT_SCREEN_W, RT_SCREEN_H, RT_SCREEN_W * sizeof(uint32_t));
    sound_send();
}

// The frontend's restart: the game from its first frame, as after loading, with the saved files read again.
RETRO_API void retro_reset(void) {
    if (!g_running)
        return;
    rt_stop();
    start_game();
}

RETRO_API size_t retro_serialize_size(void) { return save_state_size(); }

RETRO_API bool retro_serialize(void *data, size_t size) {
    return g_running && save_state_write(static_cast<uint8_t *>(data), size);
}

RETRO_API bool retro_unserialize(const void *data, size_t size) {
    if (!g_running || !save_state_read(static_cast<const uint8_t *>(data), size))
        return false;
    // Run-ahead and rewind restore every frame: the screen and panel log speaks of real changes
    // only, so its memory of the last screen and panel is the restored game's.
    GameView view{};
    rt_game_view(&view);
    g_last_scene = view.scene;
    g_last_pressed = rt_touch_pressed();
    return true;
}

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char *) {}

RETRO_API void *retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }

} // extern "C"
