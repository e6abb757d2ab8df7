// One headless run of the game: the module driven on a script, with pictures and sound written out.
#pragma once
#include <stdint.h>
#include <string>
#include "runtime/headless/options.h"

struct SessionResult {
    int32_t frames_run = 0;
    bool ended = false; // the module asked to end before the last frame
    int32_t scene = 0;
    uint32_t score = 0, hiscore = 0;
    bool hashed = false;       // calls_hash was kept (not with --no-hash)
    uint64_t calls_hash = 0;   // every host call of every frame, chained
    bool replayed = false;     // a replay was played and ended as it was recorded
    std::string replay_check;  // why a replay did not end as recorded; empty when it did
    std::string warning;       // said once on standard error: the data directory takes no saves
    int32_t save_failures = 0; // saves that failed (each said on standard error as it happened)
};

// Returns false with a one-line reason for a bad input, a missing file or an
// output that cannot be written.
bool run_session(const HeadlessOptions &options, SessionResult *result, std::string *error);

// "600 frames, scene 4, score 120, hiscore 5000, calls 9f0c...": the summary line, ending in
// ", replay as recorded" after a replay that ended as recorded.
std::string session_summary(const SessionResult &result);
