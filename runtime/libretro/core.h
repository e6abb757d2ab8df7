// The libretro core's state beside the game: the frontend's callbacks and what the core keeps per frame.
#pragma once
#include <libretro.h>
#include <stdint.h>
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/libretro/finger.h"

struct CoreFrontend {
    retro_environment_t environment;
    retro_video_refresh_t video;
    retro_audio_sample_batch_t audio_batch;
    retro_input_poll_t input_poll;
    retro_input_state_t input_state;
};

// What a save state holds beside the game's own snapshot.
struct LibretroState {
    FingerState finger;
    AudioMixer mixer;
    int32_t ended; // the game asked to end; the frontend has been told
};

extern CoreFrontend g_frontend;
extern LibretroState g_state;

// Reads this frame's pad and pointer through the frontend and turns them into the panel.
PanelFrame input_read(void);
// Renders one frame of sound and hands it to the frontend.
void sound_send(void);
