// The verifier: a replay played again on a fresh module without drawing or sound, accepted only
// when it ends on its last frame with the score and level it claims.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"

// Four hours of battle at 60 frames a second, and far more bytes than such a battle takes
// (a steering finger codes into about four bytes a frame).
constexpr uint32_t VERIFY_FRAMES_DEFAULT = 4u * 60 * 60 * RT_FRAME_RATE;
constexpr size_t VERIFY_BYTES_DEFAULT = 8u << 20;

struct VerifyLimits {
    size_t bytes = VERIFY_BYTES_DEFAULT;
    uint32_t frames = VERIFY_FRAMES_DEFAULT;
};

struct Verdict {
    bool verified = false;
    bool decoded = false; // the file read as a replay: score, level and frames are its own
    uint32_t score = 0;   // as the replay claims; when verified, as the battle played
    int32_t level = 0;
    uint32_t frames = 0;
    std::string reason; // why it was refused: one line
};

// Reads a replay within the limits, refusing as the decoder does and beyond the caps.
bool verify_decode(const uint8_t *data, size_t size, const VerifyLimits &limits, Replay *replay, std::string *reason);

// Plays a decoded replay on a fresh module, no saved file read or written, without drawing or
// sound. Takes over the runtime core and the module for the call (one at a time in a process);
// the core is left with output on and the module stopped.
Verdict verify_play(const Replay &replay);

// Both steps on a replay file's bytes.
Verdict verify_replay(const uint8_t *data, size_t size, const VerifyLimits &limits);
