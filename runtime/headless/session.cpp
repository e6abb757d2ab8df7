// One headless run: prepares the data directory and assets, drives the frames, writes PNG, GIF and WAV.
#include "runtime/headless/session.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "host/zol.h"
#include "runtime/assets/assets.h"
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/headless/script.h"
#include "runtime/image/image.h"
#include "runtime/replay/replay.h"
#include "save/save_file.h"
#include "state/game_view.h"

namespace fs = std::filesystem;

static const RtModule kModule = {zol_init, zol_loop, zol_pause, zol_term, read_game_view};

static bool read_file(const std::string &path, std::vector<uint8_t> *bytes, std::string *error) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    bytes->clear();
    uint8_t buf[4096];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;)
        bytes->insert(bytes->end(), buf, buf + got);
    bool bad = ferror(f);
    fclose(f);
    if (bad)
        *error = "cannot read " + path;
    return !bad;
}

static bool copy_into(const std::string &from, const fs::path &to, std::string *error) {
    std::vector<uint8_t> bytes;
    if (!read_file(from, &bytes, error))
        return false;
    FILE *f = fopen(to.c_str(), "wb");
    bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && fclose(f) != 0)
        ok = false;
    if (!ok)
        *error = "cannot write " + to.string();
    return ok;
}

// Output paths are taken from where the runner started, not the data directory.
static std::string absolute(const std::string &path) {
    if (path.empty() || path == "-")
        return path;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.string();
}

// The frame count: as asked, or long enough for the script and every picture.
static bool plan_frames(const HeadlessOptions &o, const Script &script, const Replay &replay, int32_t *frames,
                        std::string *error) {
    int64_t need = o.replay.empty() ? script.length : (int64_t)replay.frames.size();
    for (const PngShot &p : o.pngs)
        need = std::max<int64_t>(need, (int64_t)p.frame + 1);
    for (const GifRange &g : o.gifs)
        need = std::max<int64_t>(need, (int64_t)g.last + 1);
    if (o.frames >= 0) {
        *frames = o.frames;
        for (const PngShot &p : o.pngs)
            if (p.frame >= o.frames) {
                *error = "--png frame " + std::to_string(p.frame) + " is past the last frame of --frames " +
                         std::to_string(o.frames);
                return false;
            }
        for (const GifRange &g : o.gifs)
            if (g.last >= o.frames) {
                *error = "--gif frame " + std::to_string(g.last) + " is past the last frame of --frames " +
                         std::to_string(o.frames);
                return false;
            }
        return true;
    }
    if (need == 0) {
        *error = "nothing to run: give --frames, --script, --png or --gif (try --help)";
        return false;
    }
    if (need > INT32_MAX) {
        *error = "too many frames";
        return false;
    }
    *frames = (int32_t)need;
    return true;
}

namespace {

// The files being written while the frames run.
struct Outputs {
    std::vector<ImageGif *> gifs; // one per --gif range, opened at its first frame
    std::vector<int16_t> sound;
    std::vector<uint8_t> rgb, indices;
    ~Outputs() {
        for (ImageGif *g : gifs)
            if (g)
                image_gif_close(g, nullptr, 0);
    }
};

} // namespace

static bool write_frame(const HeadlessOptions &o, int32_t frame, Outputs *out, std::string *error) {
    char msg[512];
    for (const PngShot &p : o.pngs) {
        if (p.frame != frame)
            continue;
        rt_compose_rgb(out->rgb.data());
        if (image_write_png(p.path.c_str(), out->rgb.data(), RT_SCREEN_W, RT_SCREEN_H, msg, sizeof msg) != 0) {
            *error = msg;
            return false;
        }
    }
    for (size_t i = 0; i < o.gifs.size(); i++) {
        const GifRange &g = o.gifs[i];
        if (frame < g.first || frame > g.last)
            continue;
        rt_compose(out->indices.data());
        if (frame == g.first) {
            out->gifs[i] = image_gif_open(g.path.c_str(), RT_SCREEN_W, RT_SCREEN_H, rt_palette(), msg, sizeof msg);
            if (!out->gifs[i]) {
                *error = msg;
                return false;
            }
        }
        if (image_gif_add_frame(out->gifs[i], out->indices.data(), rt_palette(), msg, sizeof msg) != 0) {
            *error = msg;
            return false;
        }
        if (frame == g.last) {
            ImageGif *done = out->gifs[i];
            out->gifs[i] = nullptr;
            if (image_gif_close(done, msg, sizeof msg) != 0) {
                *error = msg;
                return false;
            }
        }
    }
    return true;
}

static bool install_assets(const HeadlessOptions &o, std::vector<uint8_t> *demo, std::string *error) {
    assets_install_builtin();
    char msg[512];
    if (!o.assets.empty() && !assets_install_dir(o.assets.c_str(), msg, sizeof msg)) {
        *error = msg;
        return false;
    }
    if (!o.demo.empty())
        rt_set_demo(demo->empty() ? nullptr : demo->data(), (int32_t)demo->size());
    return true;
}

// Everything that reads files, before the module starts.
static bool prepare(HeadlessOptions *o, Script *script, Replay *replay, std::vector<uint8_t> *demo,
                    std::string *error) {
    if (!o->replay.empty() && !o->script.empty()) {
        *error = "--replay and --script cannot be used together: a replay holds its own input";
        return false;
    }
    if (!o->replay.empty() && !replay_read_file(o->replay, replay, error))
        return false;
    if (!o->script.empty() && !load_script(o->script.c_str(), script, error))
        return false;
    if (!o->demo.empty() && !read_file(o->demo, demo, error))
        return false;
    for (std::string *p : {&o->demo, &o->data_dir, &o->score, &o->config, &o->assets, &o->wav})
        *p = absolute(*p);
    for (PngShot &p : o->pngs)
        p.path = absolute(p.path);
    for (GifRange &g : o->gifs)
        g.path = absolute(g.path);

    std::error_code ec;
    if (!o->replay.empty())
        return install_assets(*o, demo, error); // a replay reads and writes no saved file
    fs::create_directories(o->data_dir, ec);
    if (ec || !fs::is_directory(o->data_dir)) {
        *error = "cannot make the data directory " + o->data_dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    if (!o->score.empty() && !copy_into(o->score, fs::path(o->data_dir) / "SCORE.DAT", error))
        return false;
    if (!o->config.empty() && !copy_into(o->config, fs::path(o->data_dir) / "CONFIG.DAT", error))
        return false;
    return install_assets(*o, demo, error);
}


bool run_session(const HeadlessOptions &options, SessionResult *result, std::string *error) {
    HeadlessOptions o = options;
    Script script;
    Replay replay;
    std::vector<uint8_t> demo; // data slot 0 points into it for the whole run
    int32_t frames = 0;
    if (!prepare(&o, &script, &replay, &demo, error) || !plan_frames(o, script, replay, &frames, error))
        return false;
    const bool replaying = !o.replay.empty();

    // The module reads and writes its files there; the runner keeps its working directory.
    if (!set_save_folder(replaying ? nullptr : o.data_dir.c_str())) {
        *error = "the data directory's name is too long: " + o.data_dir;
        return false;
    }

    AudioMixer mixer;
    audio_reset(&mixer);
    RtSound sound = audio_rt_sound(&mixer);
    rt_reset();
    rt_set_sound(&sound);
    rt_set_recording(1);

    Outputs out;
    out.gifs.assign(o.gifs.size(), nullptr);
    out.rgb.resize((size_t)RT_SCREEN_W * RT_SCREEN_H * 3);
    out.indices.resize((size_t)RT_SCREEN_W * RT_SCREEN_H);
    if (!o.wav.empty())
        out.sound.reserve((size_t)frames * AUDIO_FRAME_SAMPLES);

    *result = SessionResult();
    result->calls_hash = RT_HASH_BASIS;
    bool ok = true;
    rt_start(&kModule);
    ReplayPlayback playback;
    if (replaying)
        playback_begin(&playback, &replay);
    result->calls_hash = rt_calls_hash(result->calls_hash);
    FrameInput after_replay = {0, replay.before.x, replay.before.y, false};
    for (int32_t f = 0; f < frames && ok; f++) {
        FrameInput in = replaying ? after_replay : script_frame(script, (size_t)f);
        ReplayFrame r;
        if (replaying && playback_next(&playback, &r)) {
            in = FrameInput{r.pressed, r.x, r.y, r.pause != 0};
            after_replay = FrameInput{0, r.x, r.y, false}; // past its end the panel stays released
        }
        if (in.pause)
            rt_request_pause();
        rt_set_touch(in.pressed, in.x, in.y);
        int32_t running = rt_frame();
        result->frames_run = f + 1;
        result->calls_hash = rt_calls_hash(result->calls_hash);
        if (replaying && f + 1 == (int32_t)replay.frames.size()) // the replay's last frame has run
            result->replayed = playback_matches(&playback, &result->replay_check) != 0;
        if (!o.wav.empty()) {
            size_t at = out.sound.size();
            out.sound.resize(at + AUDIO_FRAME_SAMPLES);
            audio_render(&mixer, &out.sound[at], AUDIO_FRAME_SAMPLES);
        }
        ok = write_frame(o, f, &out, error);
        if (ok && !running) {
            result->ended = true;
            if (f + 1 < frames) {
                for (const PngShot &p : o.pngs)
                    ok = ok && p.frame <= f;
                for (const GifRange &g : o.gifs)
                    ok = ok && g.last <= f;
                if (!ok)
                    *error = "the game ended at frame " + std::to_string(f) + ", before a picture asked for";
            }
            break;
        }
    }
    rt_stop();
    rt_set_sound(nullptr);
    rt_set_recording(0);
    GameView view;
    kModule.view(&view);
    result->scene = view.scene;
    result->score = view.score;
    result->hiscore = view.hiscore;

    set_save_folder("");
    if (!ok)
        return false;
    char msg[512];
    if (!o.wav.empty() &&
        audio_write_wav(o.wav.c_str(), out.sound.data(), out.sound.size(), AUDIO_RATE, msg, sizeof msg) != 0) {
        *error = msg;
        return false;
    }
    return true;
}

std::string session_summary(const SessionResult &r) {
    char line[256];
    snprintf(line, sizeof line, "%d frames%s, scene %d, score %u, hiscore %u, calls %016llx%s", (int)r.frames_run,
             r.ended ? " (the game ended)" : "", (int)r.scene, (unsigned)r.score, (unsigned)r.hiscore,
             (unsigned long long)r.calls_hash, r.replayed ? ", replay as recorded" : "");
    return line;
}
