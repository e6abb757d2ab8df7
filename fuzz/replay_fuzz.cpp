// Fuzz harness: replay files as the players read them; what is accepted must encode back to a
// file that reads as the same replay.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "runtime/replay/replay.h"

static bool same(const Replay &a, const Replay &b) {
    if (a.game_version != b.game_version || a.recorded_at != b.recorded_at || a.score != b.score ||
        a.level != b.level || a.frames.size() != b.frames.size() || memcmp(&a.start, &b.start, sizeof a.start) != 0 ||
        memcmp(&a.before, &b.before, sizeof a.before) != 0)
        return false;
    return a.frames.empty() || memcmp(a.frames.data(), b.frames.data(), a.frames.size() * sizeof a.frames[0]) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Replay replay;
    std::string error;
    if (!replay_decode(data, size, &replay, &error)) {
        if (error.empty())
            abort();
        return 0;
    }
    const std::vector<uint8_t> again = replay_encode(replay);
    Replay back;
    if (!replay_decode(again.data(), again.size(), &back, &error) || !same(replay, back)) {
        fprintf(stderr, "an accepted replay does not survive its own encoding: %s\n", error.c_str());
        abort();
    }
    return 0;
}
