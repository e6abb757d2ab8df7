// Helpers for the sound tests: render a mixer and measure what comes out.
#include "tests/audio/audio_support.h"

#include <math.h>
#include <stdlib.h>

std::vector<int16_t> render(AudioMixer &mixer, int32_t samples) {
    std::vector<int16_t> out((size_t)samples);
    audio_render(&mixer, out.data(), samples);
    return out;
}

std::vector<int16_t> render_effect(int32_t effect, int32_t extra_samples) {
    AudioMixer mixer;
    audio_reset(&mixer);
    audio_play(&mixer, effect);
    return render(mixer, (int32_t)audio_effect_samples(effect) + extra_samples);
}

double rms(const std::vector<int16_t> &s, size_t from, size_t to) {
    if (to > s.size())
        to = s.size();
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; i++)
        sum += (double)s[i] * s[i];
    return sqrt(sum / (double)(to - from));
}

int32_t peak(const std::vector<int16_t> &s, size_t from, size_t to) {
    if (to > s.size())
        to = s.size();
    int32_t p = 0;
    for (size_t i = from; i < to; i++)
        if (abs(s[i]) > p)
            p = abs(s[i]);
    return p;
}
