// The test frontend's callbacks: what the core shows, plays, logs and asks for, kept for the tests to read.
#include "tests/libretro/test_frontend.h"
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// Loads a core as a shared library and stands in for the frontend around it. open finds the entry
// points and registers the static callbacks, load starts the game without content, and each run
// lets the core call back for input and hand over picture and sound. The callbacks reach the
// object through g_active, read what the test put in input and store what the core gives in the
// public fields. The order is open, load, then run.
static TestFrontend *g_active; // the callbacks carry no user pointer: one frontend at a time

TestFrontend::TestFrontend() { g_active = this; }

TestFrontend::~TestFrontend() {
    if (handle_) {
        if (loaded_)
            core.unload_game();
        core.deinit();
        dlclose(handle_);
    }
    // Cleared last, because the core may still call back, to log for instance, while it unloads
    // and shuts down.
    g_active = nullptr;
}

// Appends each name not found, so that one message lists them all, as in "missing: retro_run
// retro_reset".
template <typename F> static bool find(void *handle, const char *name, F *out, std::string *error) {
    *out = reinterpret_cast<F>(dlsym(handle, name));
    if (!*out)
        *error += std::string(" ") + name;
    return *out != nullptr;
}

bool TestFrontend::open(const char *path, std::string *error) {
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a run.
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        *error = dlerror();
        return false;
    }
    // An empty string means that nothing is missing below, so old text from the caller has to go.
    error->clear();
    find(handle_, "retro_api_version", &core.api_version, error);
    find(handle_, "retro_set_environment", &core.set_environment, error);
    find(handle_, "retro_set_video_refresh", &core.set_video_refresh, error);
    find(handle_, "retro_set_audio_sample", &core.set_audio_sample, error);
    find(handle_, "retro_set_audio_sample_batch", &core.set_audio_sample_batch, error);
    find(handle_, "retro_set_input_poll", &core.set_input_poll, error);
    find(handle_, "retro_set_input_state", &core.set_input_state, error);
    find(handle_, "retro_init", &core.init, error);
    find(handle_, "retro_deinit", &core.deinit, error);
    find(handle_, "retro_get_system_info", &core.get_system_info, error);
    find(handle_, "retro_get_system_av_info", &core.get_system_av_info, error);
    find(handle_, "retro_load_game", &core.load_game, error);
    find(handle_, "retro_unload_game", &core.unload_game, error);
    find(handle_, "retro_run", &core.run, error);
    find(handle_, "retro_reset", &core.reset, error);
    find(handle_, "retro_serialize_size", &core.serialize_size, error);
    find(handle_, "retro_serialize", &core.serialize, error);
    find(handle_, "retro_unserialize", &core.unserialize, error);
    if (!error->empty()) {
        *error = "missing:" + *error;
        return false;
    }
    // The environment callback goes first: libretro requires it before retro_init, and a core may
    // use it at once.
    core.set_environment(environment);
    core.set_video_refresh(video);
    core.set_audio_sample(audio_sample);
    core.set_audio_sample_batch(audio_batch);
    core.set_input_poll(input_poll);
    core.set_input_state(input_state);
    core.init();
    return true;
}

bool TestFrontend::load(const std::string &save_dir) {
    // Both members are set before load_game, since the core may ask for the directory during that
    // call. The member copy keeps the pointer handed out by environment valid until the next load.
    save_dir_ = save_dir;
    offer_save_dir_ = !save_dir.empty();
    loaded_ = core.load_game(nullptr);
    return loaded_;
}

void TestFrontend::run(void) {
    // Only the sound is cleared; a run that shows no new picture leaves the last one in frame.
    sound.clear();
    core.run();
}

bool TestFrontend::environment(unsigned cmd, void *data) {
    TestFrontend *f = g_active;
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME: f->no_game = *static_cast<bool *>(data); return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE: static_cast<retro_log_callback *>(data)->log = log_line; return true;
    // Other formats are refused because video copies four bytes for each pixel.
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        f->saw_xrgb = *static_cast<retro_pixel_format *>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
        return f->saw_xrgb;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
        // The list ends at an entry with a null description. The names are copied as strings,
        // while controls keeps the core's own pointers.
        for (auto *d = static_cast<const retro_input_descriptor *>(data); d->description; ++d) {
            f->controls.push_back(*d);
            f->control_names.push_back(d->description);
        }
        return true;
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        if (!f->offer_save_dir_)
            return false;
        *static_cast<const char **>(data) = f->save_dir_.c_str();
        return true;
    case RETRO_ENVIRONMENT_SHUTDOWN: f->shutdown = true; return true;
    default: return false;
    }
}

void TestFrontend::video(const void *data, unsigned w, unsigned h, size_t pitch) {
    TestFrontend *f = g_active;
    f->video_calls++;
    // Null data means the previous picture is shown again: the call is counted, the picture kept.
    if (!data)
        return;
    f->width = w;
    f->height = h;
    f->frame.resize(static_cast<size_t>(w) * h);
    for (unsigned y = 0; y < h; ++y) {
        // pitch is in bytes and may exceed the row: at width 240 and pitch 1024, row 2 is read
        // from byte 2048 and written to frame[480].
        memcpy(&f->frame[y * w], static_cast<const uint8_t *>(data) + y * pitch, w * sizeof(uint32_t));
    }
}

size_t TestFrontend::audio_batch(const int16_t *data, size_t frames) {
    TestFrontend *f = g_active;
    f->audio_calls++;
    // A frame is a left and right pair, so 800 frames append 1600 values. Returning frames tells
    // the core that all were taken.
    f->sound.insert(f->sound.end(), data, data + 2 * frames);
    return frames;
}

void TestFrontend::audio_sample(int16_t left, int16_t right) {
    g_active->sound.push_back(left);
    g_active->sound.push_back(right);
}

void TestFrontend::input_poll(void) { g_active->input_polls++; }

int16_t TestFrontend::input_state(unsigned port, unsigned device, unsigned index, unsigned id) {
    const TestInput &in = g_active->input;
    if (port != 0)
        return 0;
    switch (device) {
    // The bound keeps ids beyond the 16 buttons, such as libretro's button mask query, from
    // reading past the array.
    case RETRO_DEVICE_JOYPAD: return id < 16 ? in.buttons[id] : 0;
    case RETRO_DEVICE_ANALOG:
        if (index != RETRO_DEVICE_INDEX_ANALOG_LEFT)
            return 0;
        return id == RETRO_DEVICE_ID_ANALOG_X ? in.stick_x : (id == RETRO_DEVICE_ID_ANALOG_Y ? in.stick_y : 0);
    case RETRO_DEVICE_POINTER:
        // Only the first touch exists; further indexes read as untouched.
        if (index != 0)
            return 0;
        if (id == RETRO_DEVICE_ID_POINTER_X)
            return in.pointer_x;
        if (id == RETRO_DEVICE_ID_POINTER_Y)
            return in.pointer_y;
        return id == RETRO_DEVICE_ID_POINTER_PRESSED ? in.pointer_pressed : 0;
    case RETRO_DEVICE_MOUSE: return id == RETRO_DEVICE_ID_MOUSE_LEFT ? in.mouse_left : 0;
    default: return 0;
    }
}

void TestFrontend::log_line(retro_log_level, const char *fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // Cuts a message to 1023 characters. Each call adds one entry to log, which lets tests count
    // messages.
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    g_active->log.push_back(text);
}
