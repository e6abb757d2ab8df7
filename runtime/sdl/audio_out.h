// Sound through SDL audio: the mixer renders on SDL's audio thread, fed under the device lock.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/core/runtime.h"

// Opens the default output, which audio_out_sound then hands to the runtime core. Returns 0 with a
// one-line reason in message[size] when there is no usable device; the game then plays silently.
int32_t audio_out_open(char *message, size_t size);
// Where the game's sound requests go while the device is open (locked against its thread); null without one.
const RtSound *audio_out_sound(void);
void audio_out_close(void);
// The share of the mixer's output that is heard, 0 to 100 per cent; kept across open and close.
void audio_out_set_level(int32_t percent);
