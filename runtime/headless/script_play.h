// One run of the game on the runtime core, frame by frame from a fresh start: the loop the
// headless runner and the web page's test mode share, so both give the same summary.
#pragma once
#include <stdint.h>
#include "runtime/audio/audio.h"
#include "runtime/headless/script.h"

// What a run's summary line reports.
struct PlaySummary {
    int32_t frames_run = 0;
    bool ended = false; // the module asked to end
    int32_t scene = 0;
    uint32_t score = 0, hiscore = 0;
    uint64_t calls_hash = 0;    // every host call of every frame, chained from the start
    bool hashing = true;        // the calls are recorded and hashed (a bulk run may go without)
    bool start_counted = false; // the calls made since the start are in calls_hash
};

// Resets the runtime core (sheets, palette and demo data kept), routes sound to the mixer,
// turns recording on when hashing and starts the module. Calls made after it and before the first frame (a
// replay setting up its battle) count with the start's.
void play_begin(PlaySummary *play, AudioMixer *mixer, bool hashing);

// Runs one frame on that input; returns 0 on the frame the module ends.
int32_t play_frame(PlaySummary *play, const FrameInput &input);

// Stops the module, unhooks sound and recording, and takes the scene and scores at the end.
void play_end(PlaySummary *play);
