// A small libretro frontend for tests: loads the built core with dlopen and drives it through its retro_* functions.
#pragma once
#include <libretro.h>
#include <stdint.h>
#include <string>
#include <vector>

struct CoreApi {
    unsigned (*api_version)(void);
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*init)(void);
    void (*deinit)(void);
    void (*get_system_info)(retro_system_info *);
    void (*get_system_av_info)(retro_system_av_info *);
    bool (*load_game)(const retro_game_info *);
    void (*unload_game)(void);
    void (*run)(void);
    void (*reset)(void);
    size_t (*serialize_size)(void);
    bool (*serialize)(void *, size_t);
    bool (*unserialize)(const void *, size_t);
};

// What the test sets as the player's hands for the next frames.
struct TestInput {
    int16_t buttons[16]; // RETRO_DEVICE_ID_JOYPAD_*
    int16_t stick_x, stick_y;
    int16_t pointer_x, pointer_y, pointer_pressed;
    int16_t mouse_left;
};

class TestFrontend {
public:
    TestFrontend();
    ~TestFrontend();
    // Loads the core, sets the callbacks and calls retro_init; false with a reason on failure.
    bool open(const char *path, std::string *error);
    // retro_load_game without content, with save_dir as the save directory (empty: none offered).
    bool load(const std::string &save_dir);
    void run(void); // one retro_run; the frame and sound land below

    CoreApi core{};
    TestInput input{};
    // What the core gave or asked for.
    std::vector<uint32_t> frame; // the last picture, width x height, pitch removed
    unsigned width = 0, height = 0;
    int32_t video_calls = 0;
    std::vector<int16_t> sound; // the stereo pairs of the last run
    int32_t audio_calls = 0;
    bool no_game = false, shutdown = false, saw_xrgb = false;
    int32_t input_polls = 0;
    std::vector<retro_input_descriptor> controls;
    std::vector<std::string> control_names;
    std::vector<std::string> log;

private:
    void *handle_ = nullptr;
    bool loaded_ = false;
    std::string save_dir_;
    bool offer_save_dir_ = false;

    static bool environment(unsigned cmd, void *data);
    static void video(const void *data, unsigned w, unsigned h, size_t pitch);
    static size_t audio_batch(const int16_t *data, size_t frames);
    static void audio_sample(int16_t, int16_t);
    static void input_poll(void);
    static int16_t input_state(unsigned port, unsigned device, unsigned index, unsigned id);
    static void log_line(retro_log_level level, const char *fmt, ...);
};
