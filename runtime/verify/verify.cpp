// The verifier: the decode within caps, then the battle played again on a fresh module with output off.
#include "runtime/verify/verify.h"
#include <mutex>
#include "game/save/save_file.h"
#include "runtime/assets/assets.h"
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"
#include "runtime/snapshot/state_table.h"

bool verify_decode(const uint8_t *data, size_t size, const VerifyLimits &limits, Replay *replay, std::string *reason) {
    if (size > limits.bytes) {
        *reason = "the replay is " + std::to_string(size) + " bytes, more than the " + std::to_string(limits.bytes) +
                  " a replay may be";
        return false;
    }
    Replay r;
    if (!replay_decode(data, size, &r, reason))
        return false;
    if (r.frames.size() > limits.frames) {
        *reason = "the replay is " + std::to_string(r.frames.size()) + " frames long, more than the " +
                  std::to_string(limits.frames) + " a replay may be";
        return false;
    }
    *replay = std::move(r);
    return true;
}

Verdict verify_play(const Replay &replay) {
    static std::mutex one_at_a_time; // the module and the core are one machine per process
    const std::lock_guard<std::mutex> hold(one_at_a_time);
    Verdict v;
    v.decoded = true;
    v.score = replay.score;
    v.level = replay.level;
    v.frames = static_cast<uint32_t>(replay.frames.size());

    // Power-on: the core and every module global as when loaded, the built-in data, no files.
    rt_reset();
    state_reset_module();
    assets_install_builtin();
    rt_set_sound(nullptr);
    rt_set_recording(0);
    rt_set_output(0);
    set_save_folder(nullptr);
    rt_start(&kLinkedGame);
    ReplayPlayback pb;
    playback_begin(&pb, &replay);
    while (playback_step(&pb)) {
        if (pb.left_battle != 0) // ended early: no use playing the rest
            break;
    }
    v.verified = playback_matches(&pb, &v.reason) != 0;
    rt_stop();
    set_save_folder("");
    rt_set_output(1);
    return v;
}

Verdict verify_replay(const uint8_t *data, size_t size, const VerifyLimits &limits) {
    Replay replay;
    Verdict v;
    if (!verify_decode(data, size, limits, &replay, &v.reason))
        return v;
    return verify_play(replay);
}
