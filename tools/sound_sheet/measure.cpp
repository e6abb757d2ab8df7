// Levels of rendered sound and the band amplitudes the spectrogram is drawn from.
#include "tools/sound_sheet/measure.h"

#include <math.h>
#include <stdlib.h>
#include "runtime/audio/audio.h"

// Turns an effect into samples and samples into figures, with no state kept between calls. The
// mixer is local and must be reset before the effect starts, and the effect started before
// rendering. The measuring functions scale samples by 32767, so their levels are relative to full
// scale.
std::vector<int16_t> render_one_effect(int32_t effect) {
    AudioMixer mixer;
    audio_reset(&mixer);
    audio_play(&mixer, effect);
    std::vector<int16_t> out(audio_effect_samples(effect));
    audio_render(&mixer, out.data(), (int32_t)out.size());
    return out;
}

// Silence gets -120, since the logarithm of 0 has no finite value; a fraction of 0.5 gives about
// -6 dB.
static double to_db(double fraction) { return fraction > 0 ? 20.0 * log10(fraction) : -120.0; }

SoundFigures measure_sound(const std::vector<int16_t> &s, int32_t rate) {
    SoundFigures f = {};
    if (s.empty())
        return f;
    f.ms = s.size() * 1000.0 / rate;
    double sum = 0;
    size_t limited = 0;
    int32_t peak = 0;
    for (int16_t v : s) {
        sum += (double)v * v;
        peak = abs(v) > peak ? abs(v) : peak;
        limited += abs(v) > SOUND_LIMIT;
    }
    f.peak = peak / 32767.0;
    f.rms_db = to_db(sqrt(sum / (double)s.size()) / 32767.0);
    f.limited = (double)limited / (double)s.size();

    // A twentieth of a second, 2205 samples at 44100 Hz; a shorter sound is measured over its
    // whole length.
    size_t span = (size_t)rate / 20;
    if (span > s.size())
        span = s.size();
    double window = 0, loudest = 0;
    for (size_t i = 0; i < s.size(); i++) {
        window += (double)s[i] * s[i];
        if (i >= span)
            window -= (double)s[i - span] * s[i - span];
        // The running sum adds the newest square and drops the oldest, and counts only once a full
        // span is inside.
        if (i + 1 >= span && window > loudest)
            loudest = window;
    }
    f.loud_db = to_db(sqrt(loudest / (double)span) / 32767.0);
    return f;
}

// One Goertzel filter over the windowed samples.
double band_amplitude(const std::vector<int16_t> &s, int64_t centre, int32_t window, double freq_hz, int32_t rate) {
    const double pi = 3.141592653589793;
    double coeff = 2.0 * cos(2.0 * pi * freq_hz / rate);
    double s1 = 0, s2 = 0, weight = 0;
    int64_t first = centre - window / 2;
    for (int32_t i = 0; i < window; i++) {
        double w = 0.5 - 0.5 * cos(2.0 * pi * (i + 0.5) / window);
        int64_t at = first + i;
        double x = at >= 0 && at < (int64_t)s.size() ? s[(size_t)at] / 32767.0 : 0.0;
        double s0 = x * w + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        weight += w;
    }
    // Rounding can push a tiny power below zero, hence the clamp before the root. A sine of
    // amplitude A yields about A * weight / 2, which the factor 2 / weight undoes.
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * sqrt(power > 0 ? power : 0) / weight;
}
