// One headless run: prepares the data directory and assets, drives the frames, writes PNG, GIF and WAV.
#include "runtime/headless/session.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <vector>

#include "game/save/save_file.h"
#include "runtime/assets/asset_set.h"
#include "runtime/audio/audio.h"
#include "runtime/common/directories.h"
#include "runtime/common/output_file.h"
#include "runtime/common/whole_file.h"
#include "runtime/core/runtime.h"
#include "runtime/frontend/machine_start.h"
#include "runtime/frontend/save_report.h"
#include "runtime/headless/progress.h"
#include "runtime/headless/script_play.h"
#include "runtime/image/image.h"
#include "runtime/replay/replay.h"

namespace fs = std::filesystem;

// The most bytes a --score or --config file may hold; the game reads only the start of either.
constexpr size_t SAVED_COPY_MAX = 1u << 20;

// Turns the reader's message buffer into the std::string errors used here. error is written only
// on failure, so callers can pass theirs straight through and return false.
static bool read_file(const std::string &path, const char *what, size_t limit, std::vector<uint8_t> *bytes,
                      std::string *error) {
    char msg[4400];
    if (!read_whole_file(path.c_str(), what, WholeFileRules{limit, 0, 0}, bytes, msg, sizeof msg)) {
        *error = msg;
        return false;
    }
    return true;
}

// Copied the way the game saves: whole into place by rename, never through a file left there.
static bool copy_into(const std::string &from, const char *what, const fs::path &to, std::string *error) {
    // The source is held whole in memory before the target is touched, so a missing or oversized
    // file returns with the data directory's copy as it was.
    std::vector<uint8_t> bytes;
    if (!read_file(from, what, SAVED_COPY_MAX, &bytes, error))
        return false;
    char msg[4400];
    if (!output_write_whole(to.c_str(), bytes.data(), bytes.size(), msg, sizeof msg)) {
        *error = msg;
        return false;
    }
    return true;
}

// Output paths are taken from where the runner started, not the data directory.
static std::string absolute(const std::string &path) {
    // An empty path means the option was not given, and later code tests for that with empty(), so
    // it must stay empty. "-" would otherwise turn into the name of a file in the starting
    // directory.
    if (path.empty() || path == "-")
        return path;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    // A path that cannot be resolved is passed on as given; no error is raised here.
    return ec ? path : p.string();
}

// The frame count: as asked, or long enough for the script and every picture.
static bool plan_frames(const HeadlessOptions &o, const Script &script, const Replay &replay, int32_t *frames,
                        std::string *error) {
    // Frames are numbered from 0, so a picture at frame n needs n + 1 of them. A 100-frame script
    // with a GIF whose last frame is 149 gives 150, and the last 50 run with the panel untouched.
    int64_t need = o.replay.empty() ? script.length : (int64_t)replay.frames.size();
    for (const PngShot &p : o.pngs)
        need = std::max<int64_t>(need, (int64_t)p.frame + 1);
    for (const GifRange &g : o.gifs)
        need = std::max<int64_t>(need, (int64_t)g.last + 1);
    // A count that was asked for wins, even over a longer script or replay, which is then cut
    // short. Only pictures have to fit: with --frames 100, frame 99 is accepted and frame 100 is
    // refused. A negative count means none was asked for.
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
    // The sums above are made in 64 bits so that a picture at frame INT32_MAX, which needs one
    // frame more than the type holds, is refused here instead of wrapping to a negative count.
    if (need > INT32_MAX) {
        *error = "too many frames";
        return false;
    }
    *frames = (int32_t)need;
    return true;
}

// Refuses, before the first frame, an output that the run would make larger than its format allows.
static bool check_output_limits(const HeadlessOptions &o, int32_t frames, std::string *error) {
    // Widened before the multiplication, since a large frame count times the samples of a frame
    // can pass 32 bits. frames is never negative once plan_frames has succeeded.
    const uint64_t samples = (uint64_t)frames * AUDIO_FRAME_SAMPLES;
    if (!o.wav.empty() && samples > AUDIO_WAV_MAX_SAMPLES) {
        *error = "--wav: " + std::to_string(frames) + " frames of sound would not fit in a WAV file (at most " +
                 std::to_string(AUDIO_WAV_MAX_SAMPLES / AUDIO_FRAME_SAMPLES) + " frames)";
        return false;
    }
    return true;
}

namespace {

// The files being written while the frames run.
struct Outputs {
    // Matched by index with the options' ranges. A slot is null before its range begins and again
    // once its file is closed.
    std::vector<ImageGif *> gifs; // one per --gif range, opened at its first frame
    AudioWav *wav = nullptr;
    std::vector<int16_t> sound; // one frame of it
    std::vector<uint8_t> rgb, indices;
    // The early returns of run_session rely on this for cleanup. Null GIF slots need no test
    // because image_gif_abandon ignores them.
    ~Outputs() { // what is left open here was not finished: no target is touched
        for (ImageGif *g : gifs)
            image_gif_abandon(g);
        if (wav)
            audio_wav_abandon(wav);
    }
};

} // namespace

// Has to be called once for each frame, in rising order: a GIF is opened on its range's first
// frame, fed on each one after it and closed on the last, so a skipped frame would leave a null
// slot or an unfinished file.
static bool write_frame(const HeadlessOptions &o, int32_t frame, Outputs *out, std::string *error) {
    char msg[4400];
    for (const PngShot &p : o.pngs) {
        if (p.frame != frame)
            continue;
        rt_compose_rgb(out->rgb.data());
        if (!image_write_png(p.path.c_str(), out->rgb.data(), RT_SCREEN_W, RT_SCREEN_H, msg, sizeof msg)) {
            *error = msg;
            return false;
        }
    }
    // Ranges may overlap, so the picture is composed at most once a call and shared between them.
    bool composed = false; // the indices hold this frame's picture
    for (size_t i = 0; i < o.gifs.size(); i++) {
        const GifRange &g = o.gifs[i];
        if (frame < g.first || frame > g.last)
            continue;
        // Parity counts from the start of the range, as the writer's own phase does: a range from
        // frame 31 reads 31, 33, 35. On the frames between, the buffer may hold an older picture,
        // but the writer only lengthens the delay and does not look at it.
        if (!composed && image_gif_reads_frame(frame - g.first)) { // the others need no picture
            rt_compose(out->indices.data());
            composed = true;
        }
        if (frame == g.first) {
            out->gifs[i] = image_gif_open(g.path.c_str(), RT_SCREEN_W, RT_SCREEN_H, rt_palette(), msg, sizeof msg);
            if (!out->gifs[i]) {
                *error = msg;
                return false;
            }
        }
        if (!image_gif_add_frame(out->gifs[i], out->indices.data(), rt_palette(), msg, sizeof msg)) {
            *error = msg;
            return false;
        }
        // The slot is emptied before closing because image_gif_close deletes the writer even when
        // it fails; a pointer left here would be abandoned a second time by the destructor. A
        // one-frame range opens, adds and closes in a single call.
        if (frame == g.last) {
            ImageGif *done = out->gifs[i];
            out->gifs[i] = nullptr;
            if (!image_gif_close(done, msg, sizeof msg)) {
                *error = msg;
                return false;
            }
        }
    }
    return true;
}

// Runs before play_begin, whose reset keeps the sheets, palette and demo data. The runtime is
// handed a pointer to the demo's bytes, so the caller's vector must neither change nor go away
// during the run.
static bool install_assets(const HeadlessOptions &o, std::vector<uint8_t> *demo, std::string *error) {
    char msg[512];
    if (!machine_install_assets(o.assets.empty() ? nullptr : o.assets.c_str(), msg, sizeof msg)) {
        *error = msg;
        return false;
    }
    if (!o.demo.empty())
        rt_set_demo(demo->empty() ? nullptr : demo->data(), (int32_t)demo->size());
    return true;
}

// Everything that reads files, before the module starts.
static bool prepare(HeadlessOptions *o, Script *script, Replay *replay, std::vector<uint8_t> *demo,
                    SessionResult *result, std::string *error) {
    if (!o->replay.empty() && !o->script.empty()) {
        *error = "--replay and --script cannot be used together: a replay holds its own input";
        return false;
    }
    // The replay, script and demo are read before the data directory is made, so a bad input file
    // ends the run without creating it.
    if (!o->replay.empty() && !replay_read_file(o->replay, replay, error))
        return false;
    if (!o->script.empty() && !load_script(o->script.c_str(), script, error))
        return false;
    char msg[4400];
    if (!o->demo.empty()) {
        if (!read_file(o->demo, "demo", ASSET_DEMO_MAX_BYTES, demo, error))
            return false;
        if (!demo_data_accepted(o->demo.c_str(), demo->size(), msg, sizeof msg)) {
            *error = msg;
            return false;
        }
    }
    // Tested while the path is still as the user typed it, so the message shows it that way.
    if (is_current_directory(o->data_dir.c_str())) {
        *error = "the data directory may not be the current directory itself (" + o->data_dir +
                 "): the game would replace the ranking kept there";
        return false;
    }
    // The replay and script paths are left out because both files have already been read.
    for (std::string *p : {&o->demo, &o->data_dir, &o->score, &o->config, &o->assets, &o->wav, &o->record_replay})
        *p = absolute(*p);
    for (PngShot &p : o->pngs)
        p.path = absolute(p.path);
    for (GifRange &g : o->gifs)
        g.path = absolute(g.path);

    // Leaves before the data directory is made or the --score and --config files are copied, so
    // those options have no effect on a replay. run_session likewise passes a null save folder.
    if (!o->replay.empty())
        return install_assets(*o, demo, error); // a replay reads and writes no saved file
    if (!make_directories(o->data_dir.c_str(), msg, sizeof msg)) {
        *error = std::string("cannot make the data directory: ") + msg;
        return false;
    }
    if (!o->score.empty() && !copy_into(o->score, "--score file", fs::path(o->data_dir) / "SCORE.DAT", error))
        return false;
    if (!o->config.empty() && !copy_into(o->config, "--config file", fs::path(o->data_dir) / "CONFIG.DAT", error))
        return false;
    // A directory that takes no files is only a warning, and the run goes on. A --score or
    // --config copy that failed has already ended it above.
    if (!probe_writable(o->data_dir.c_str(), msg, sizeof msg))
        result->warning = std::string(msg) + "; scores and settings will not be kept this time";
    return install_assets(*o, demo, error);
}

// A failed save is said as it happens, between the frames, and counted in the exit status.
static void say_save_failure(const char *reason) { fprintf(stderr, "talven-headless: %s\n", reason); }

// Failures before play_begin return at once. After it they go through ok and leave the loop, so
// that play_end still stops the module and unhooks the sound before the function returns. Pictures
// are finished during the loop; the recorded replay and the WAV come after it.
bool run_session(const HeadlessOptions &options, SessionResult *result, std::string *error) {
    HeadlessOptions o = options;
    Script script;
    Replay replay;
    std::vector<uint8_t> demo; // data slot 0 points into it for the whole run
    int32_t frames = 0;
    *result = SessionResult();
    // The order matters: plan_frames needs the script or replay that prepare loads, and the size
    // check needs the planned count.
    if (!prepare(&o, &script, &replay, &demo, result, error) || !plan_frames(o, script, replay, &frames, error) ||
        !check_output_limits(o, frames, error))
        return false;
    const bool replaying = !o.replay.empty();

    // The module reads and writes its files there; the runner keeps its working directory.
    if (!set_save_folder(replaying ? nullptr : o.data_dir.c_str())) {
        *error = "the data directory's name is too long: " + o.data_dir;
        return false;
    }

    Outputs out;
    out.gifs.assign(o.gifs.size(), nullptr);
    out.rgb.resize((size_t)RT_SCREEN_W * RT_SCREEN_H * 3);
    out.indices.resize((size_t)RT_SCREEN_W * RT_SCREEN_H);
    out.sound.resize(AUDIO_FRAME_SAMPLES);
    char msg[4400];
    if (!o.wav.empty() && !(out.wav = audio_wav_open(o.wav.c_str(), AUDIO_RATE, msg, sizeof msg))) {
        // This return comes before the same call at the end of the function, so it has to make the
        // call itself.
        set_save_folder("");
        *error = msg;
        return false;
    }

    result->hashed = o.hash;
    // Set before play_begin, so a save that fails while the module starts is reported too.
    save_report_listen(say_save_failure);
    bool ok = true;
    AudioMixer mixer;
    PlaySummary play;
    play_begin(&play, &mixer, o.hash);
    ReplayDriver replays;
    if (replaying)
        replay_driver_watch(&replays, &replay);
    replays.record = !o.record_replay.empty();
    bool recorded = false;
    bool checked = false; // the replay's end was compared with the recording
    // Captures nothing; the run's summary reaches it through user, which is the &play given to the
    // driver with each frame.
    const auto run = [](void *user, const ReplayFrame &panel) {
        return play_frame(static_cast<PlaySummary *>(user),
                          FrameInput{panel.pressed, panel.x, panel.y, panel.pause != 0});
    };
    Progress progress;
    progress_begin(&progress, frames, isatty(STDERR_FILENO) != 0);
    for (int32_t f = 0; f < frames && ok; f++) {
        progress_frame(&progress, f);
        ReplayFrame live{};
        // In a replay the script is not consulted and live stays all zero.
        if (!replaying) {
            const FrameInput in = script_frame(script, (size_t)f);
            live = ReplayFrame{in.pressed, in.x, in.y, in.pause ? 1 : 0};
        }
        int32_t finished = 0;
        int32_t running = replay_driver_frame(&replays, live, run, &play, (int64_t)time(nullptr), &finished);
        if (finished) {
            recorded = true;
            replays.record = 0; // the first finished battle is the one written
        }
        // With a 500-frame replay the comparison happens after frame 499. Later frames, run
        // because a picture or --frames asked for them, do not change its result.
        if (replaying && f + 1 == (int32_t)replay.frames.size()) { // the replay's last frame has run
            result->replayed = playback_matches(&replays.playback, &result->replay_check) != 0;
            checked = true;
        }
        if (out.wav) {
            // Rendered after the frame has run and by one frame's worth each time, so the sound
            // stays in step with the pictures and includes the frame on which the module ends.
            audio_render(&mixer, out.sound.data(), AUDIO_FRAME_SAMPLES);
            ok = audio_wav_add(out.wav, out.sound.data(), AUDIO_FRAME_SAMPLES, msg, sizeof msg);
            if (!ok) {
                *error = msg;
                break;
            }
        }
        // Comes before the test of running, so a picture of the module's last frame is still
        // written.
        ok = write_frame(o, f, &out, error);
        if (ok && !running) {
            // An early end fails the run only if a picture is still owed. When the game ends on
            // frame 299 of 600, a PNG of 299 is fine, but a PNG of 300 or a GIF lasting to 300 is
            // an error.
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
    progress_end(&progress);
    // Must come before the results are copied, as it fills in the scene and scores, and before the
    // failures are counted, so that a save failing while the module stops is included.
    play_end(&play);
    // A replay whose last frame was never reached is not called as recorded: said, and status 2.
    if (ok && replaying && !checked) {
        if (play.ended)
            result->replay_check = "the game ended on frame " + std::to_string(play.frames_run - 1) +
                                   ", before the replay's last frame (" + std::to_string(replay.frames.size()) +
                                   " frames)";
        else // --frames stopped it first
            result->replay_check = "the run stopped after " + std::to_string(play.frames_run) + " of the replay's " +
                                   std::to_string(replay.frames.size()) + " frames: its end was not checked";
    }
    // Filled in even when the run failed, so the caller can still see how far it got.
    result->save_failures = save_report_failures();
    result->frames_run = play.frames_run;
    result->ended = play.ended;
    result->scene = play.scene;
    result->score = play.score;
    result->hiscore = play.hiscore;
    result->calls_hash = play.calls_hash;
    // Skipped after a failure, which keeps the first error message and writes no replay file.
    if (ok && !o.record_replay.empty()) {
        if (!recorded) {
            *error = "no battle was finished in the " + std::to_string(play.frames_run) +
                     " frames run, so there is no replay to write";
            ok = false;
        } else {
            ok = replay_write_file(o.record_replay, replays.recorder.replay, error);
        }
    }

    set_save_folder("");
    if (!ok)
        return false;
    // Last of the outputs: any failure above returns with the WAV still open, and the destructor
    // abandons it. The pointer is cleared before closing so that the destructor does not touch a
    // finished file.
    if (out.wav) {
        AudioWav *done = out.wav;
        out.wav = nullptr;
        if (!audio_wav_close(done, msg, sizeof msg)) {
            *error = msg;
            return false;
        }
    }
    return true;
}

// The hash is printed as 16 hex digits with leading zeros, so two runs' lines can be compared as
// text. With all the numbers at their widest the line is about 136 characters, well within its
// buffer.
std::string session_summary(const SessionResult &r) {
    char hash[48] = "calls not hashed";
    if (r.hashed)
        snprintf(hash, sizeof hash, "calls %016llx", (unsigned long long)r.calls_hash);
    char line[256];
    snprintf(line,
             sizeof line,
             "%d frames%s, scene %d, score %u, hiscore %u, %s%s",
             (int)r.frames_run,
             r.ended ? " (the game ended)" : "",
             (int)r.scene,
             (unsigned)r.score,
             (unsigned)r.hiscore,
             hash,
             r.replayed ? ", replay as recorded" : "");
    return line;
}
