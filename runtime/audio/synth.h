// The synthesizer behind the mixer: renders one layer of an effect sample by sample.
#pragma once
#include "runtime/audio/audio.h"
#include "runtime/audio/effect.h"

void synth_start(LayerState &state);
// The layer's sample at `pos` samples after the effect's start; pos must rise by one each call.
double synth_sample(const EffectLayer &layer, LayerState &state, uint32_t pos, int32_t rate);
