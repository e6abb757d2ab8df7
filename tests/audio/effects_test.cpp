// Every effect number gives its own sound, of a length that suits how often it is asked for.
#include <gtest/gtest.h>
#include <limits.h>
#include <set>
#include "game/host/zol.h"
#include "runtime/audio/effect.h"
#include "runtime/core/runtime.h"
#include "tests/audio/audio_support.h"

namespace {

struct Expected {
    int32_t effect;
    double min_ms, max_ms;
};

// Sounds asked for every frame or every few frames (ship, engines) stay short:
// the ship's ticks under 80 ms, the engines within their 16-frame repeat. An
// explosion rumbles for half a second to a second, the ship's destruction for
// two, and the jingles end within a second.
const Expected kLengths[AUDIO_EFFECTS] = {
    {0, 20, 80},   {1, 10, 80},     {2, 60, 400},    {3, 100, 600},   {4, 500, 1000},  {5, 80, 500},  {6, 80, 500},
    {7, 150, 267}, {8, 1500, 2500}, {9, 150, 267},   {10, 300, 1200}, {11, 80, 500},   {12, 80, 500}, {13, 80, 500},
    {14, 60, 400}, {15, 60, 400},   {16, 300, 1000}, {17, 40, 300},   {18, 300, 1000},
};

double ms(size_t samples) { return samples * 1000.0 / AUDIO_RATE; }

TEST(Effects, EachSoundsForAPlausibleTimeAndThenEnds) {
    for (const Expected &e : kLengths) {
        SCOPED_TRACE(testing::Message() << "effect " << e.effect);
        size_t length = audio_effect_samples(e.effect);
        EXPECT_GE(ms(length), e.min_ms);
        EXPECT_LE(ms(length), e.max_ms);

        AudioMixer mixer;
        audio_reset(&mixer);
        audio_play(&mixer, e.effect);
        std::vector<int16_t> out = render(mixer, (int32_t)length + AUDIO_FRAME_SAMPLES);
        EXPECT_GT(rms(out, 0, length), 400.0);
        EXPECT_GT(peak(out, 0, length), 1500);
        EXPECT_LT(peak(out, 0, length), 32767) << "one effect alone must not reach full scale";
        EXPECT_EQ(peak(out, length), 0) << "silence after the effect's length";
        EXPECT_EQ(audio_playing(&mixer, -1), 0);
    }
}

// Two effects count as distinct when what differs between them carries at
// least a fifth of their joint energy.
TEST(Effects, AllNineteenAreDistinct) {
    std::vector<std::vector<int16_t>> sounds;
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++)
        sounds.push_back(render_effect(e));
    for (int32_t a = 0; a < AUDIO_EFFECTS; a++)
        for (int32_t b = a + 1; b < AUDIO_EFFECTS; b++) {
            const auto &x = sounds[a], &y = sounds[b];
            size_t n = std::max(x.size(), y.size());
            double diff = 0, energy = 0;
            for (size_t i = 0; i < n; i++) {
                double u = i < x.size() ? x[i] : 0, v = i < y.size() ? y[i] : 0;
                diff += (u - v) * (u - v);
                energy += u * u + v * v;
            }
            EXPECT_GT(diff, 0.2 * energy) << "effects " << a << " and " << b;
        }
}

// Zero crossings per sample: a rough pitch for a tonal sound.
double crossings(const std::vector<int16_t> &s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from + 1; i < to; i++)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return (double)n / (double)(to - from);
}

// The tonal effects move the way their events do: the bomb's whistle falls,
// the hopper springs up, the menu's two notes go up to choose and down to go back.
TEST(Effects, PitchMovesTheWayTheEventDoes) {
    struct Case {
        int32_t effect;
        bool rises;
    } cases[] = {{10, false}, {12, true}, {14, true}, {15, false}, {17, true}};
    for (const Case &c : cases) {
        std::vector<int16_t> s = render_effect(c.effect);
        size_t third = s.size() / 3;
        double early = crossings(s, 0, third), late = crossings(s, s.size() - third, s.size());
        if (c.rises)
            EXPECT_GT(late, early * 1.3) << "effect " << c.effect;
        else
            EXPECT_LT(late * 1.3, early) << "effect " << c.effect;
    }
}

// Sound takes nothing from the game's random sequence (the demo play replays against it) and
// depends on nothing the game drew: each effect is the same after the sequence moved on.
TEST(Effects, SameEveryTimeAndNeverDrawFromTheGamesSequence) {
    zol_rands();
    for (int32_t effect = 0; effect < AUDIO_EFFECTS; effect++) {
        const uint64_t before = rt_rand_state();
        const std::vector<int16_t> first = render_effect(effect);
        EXPECT_EQ(rt_rand_state(), before) << "effect " << effect;
        EXPECT_GT(peak(first), 0) << "effect " << effect;
        for (int i = 0; i < 1000; i++)
            zol_rand();
        EXPECT_TRUE(render_effect(effect) == first) << "effect " << effect;
    }
}

TEST(Effects, NumbersOutsideTheTableAreIgnored) {
    for (int32_t n : {-1, 19, 255, INT_MIN, INT_MAX}) {
        AudioMixer mixer;
        audio_reset(&mixer);
        audio_play(&mixer, n);
        EXPECT_EQ(audio_playing(&mixer, -1), 0) << n;
        EXPECT_EQ(audio_effect_samples(n), 0u) << n;
        EXPECT_EQ(peak(render(mixer, 1000)), 0) << n;
    }
}

// The table is edited by hand: its rows must describe effects the mixer can play.
TEST(EffectTable, RowsAreWellFormed) {
    std::set<int32_t> seen;
    for (size_t i = 0; i < kEffectLayerCount; i++) {
        const EffectLayer &l = kEffectLayers[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", effect " << (int)l.effect);
        ASSERT_GE(l.effect, 0);
        ASSERT_LT(l.effect, AUDIO_EFFECTS);
        bool continues = i > 0 && kEffectLayers[i - 1].effect == l.effect;
        if (!continues)
            EXPECT_TRUE(seen.insert(l.effect).second) << "rows of one effect must be adjacent";
        else {
            EXPECT_EQ(l.voices, kEffectLayers[i - 1].voices);
            EXPECT_EQ(l.when_full, kEffectLayers[i - 1].when_full);
        }
        EXPECT_GE(l.voices, 1);
        EXPECT_LE(l.voices, AUDIO_VOICES);
        EXPECT_GT(l.volume, 0.0f);
        EXPECT_LE(l.volume, 1.0f);
        EXPECT_GT(l.freq_hz, 0.0f);
        EXPECT_GT(l.attack_ms + l.decay_ms, 0.0f);
        for (float t : {l.delay_ms, l.attack_ms, l.decay_ms, l.hold_ms, l.release_ms, l.sweep_ms, l.arp_ms})
            EXPECT_GE(t, 0.0f);
        EXPECT_GE(l.sustain, 0.0f);
        EXPECT_LE(l.sustain, 1.0f);
        EXPECT_LE(l.arp_steps, EFFECT_ARP_STEPS);
        EXPECT_EQ(l.arp_ms > 0, l.arp_steps > 0);
        if (l.wave == WAVE_PULSE) {
            EXPECT_GT(l.duty, 0.0f);
            EXPECT_LT(l.duty, 1.0f);
            EXPECT_GT(l.duty_end, 0.0f);
            EXPECT_LT(l.duty_end, 1.0f);
        }
    }
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
        EXPECT_TRUE(seen.count(e)) << "effect " << e << " has no row";
        int32_t rows = 0;
        for (size_t i = 0; i < kEffectLayerCount; i++)
            rows += kEffectLayers[i].effect == e;
        EXPECT_LE(rows, AUDIO_LAYERS) << "effect " << e;
    }
}

} // namespace
