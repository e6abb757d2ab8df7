// The mixer's frame of sound, 735 samples at 44,100 Hz, as the stereo pairs the frontend takes.
#include "runtime/libretro/core.h"

void sound_send(void) {
    int16_t mono[AUDIO_FRAME_SAMPLES];
    int16_t stereo[AUDIO_FRAME_SAMPLES * 2];
    audio_render(&g_state.mixer, mono, AUDIO_FRAME_SAMPLES);
    for (int32_t i = 0; i < AUDIO_FRAME_SAMPLES; ++i) {
        stereo[2 * i] = mono[i];
        stereo[2 * i + 1] = mono[i];
    }
    if (!g_frontend.audio_batch)
        return;
    // A frontend may take fewer frames than offered; hand over the rest until it takes none.
    size_t sent = 0;
    while (sent < AUDIO_FRAME_SAMPLES) {
        const size_t took = g_frontend.audio_batch(stereo + 2 * sent, AUDIO_FRAME_SAMPLES - sent);
        if (took == 0)
            break;
        sent += took;
    }
}
