// Loudness balance: sounds that repeat sit well below the explosions, and battle mixes keep out of the limiter.
#include <gtest/gtest.h>
#include <map>
#include "tests/audio/audio_support.h"
#include "tools/sound_sheet/measure.h"

namespace {

SoundFigures figures(const std::vector<int16_t> &samples) { return measure_sound(samples, AUDIO_RATE); }
double loudness(int32_t effect) { return figures(render_effect(effect)).loud_db; }

TEST(Balance, NoEffectAloneReachesTheLimiter) {
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++)
        EXPECT_LE(peak(render_effect(e)), SOUND_LIMIT) << "effect " << e;
}

// The ship's steps and the engines sound on most frames of a battle: they must
// stay in the background, far below an explosion.
TEST(Balance, StepsAndEnginesSitFarBelowAnExplosion) {
    double explosion = loudness(4);
    for (int32_t e : {0, 1, 7, 9})
        EXPECT_LT(loudness(e), explosion - 10.0) << "effect " << e;
}

// An explosion is the loudest thing a battle makes short of the ship's end; the
// ship's destruction carries more sound than any other effect.
TEST(Balance, ExplosionsAndTheShipsEndStandOut) {
    double explosion = loudness(4);
    for (int32_t e : {2, 3, 5, 6, 10, 11, 12, 13})
        EXPECT_LT(loudness(e), explosion - 1.0) << "effect " << e;

    auto energy = [](int32_t e) {
        double r = rms(render_effect(e));
        return r * r * (double)audio_effect_samples(e);
    };
    double end = energy(8);
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
        if (e == 8)
            continue;
        EXPECT_LT(energy(e), end) << "effect " << e;
    }
}

// The menu and attract sounds are heard on quiet screens and must be clear.
TEST(Balance, MenuSoundsAreClearlyAboveTheShipsSteps) {
    double steps = std::max(loudness(0), loudness(1));
    for (int32_t e : {14, 15, 16, 17, 18})
        EXPECT_GT(loudness(e), steps + 6.0) << "effect " << e;
}

// Requests per frame, as the game makes them: the frame's effects start, then its samples follow.
std::vector<int16_t> play_frames(const std::multimap<int32_t, int32_t> &starts, int32_t frames,
                                 int32_t every_frame = -1) {
    AudioMixer mixer;
    audio_reset(&mixer);
    std::vector<int16_t> out;
    for (int32_t f = 0; f < frames; f++) {
        if (every_frame >= 0)
            audio_play(&mixer, every_frame);
        auto [from, to] = starts.equal_range(f);
        for (auto it = from; it != to; ++it)
            audio_play(&mixer, it->second);
        std::vector<int16_t> part = render(mixer, AUDIO_FRAME_SAMPLES);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A busy moment: the ship steering, a submarine and an aircraft droning, a
// charge dropped into a chain of three explosions, a torpedo and its splash.
TEST(Balance, BusyBattleMixStaysMostlyBelowTheLimiter) {
    std::multimap<int32_t, int32_t> starts = {{0, 2}, {12, 4}, {30, 4}, {34, 6}, {48, 4}, {60, 5}};
    for (int32_t f = 0; f < 180; f += 16) {
        starts.insert({f, 7});
        starts.insert({f + 5, 9});
    }
    std::vector<int16_t> mix = play_frames(starts, 180, 0);
    EXPECT_LT(figures(mix).limited, 0.0005);
    EXPECT_LT(peak(mix), 28000) << "three explosions overlap, but never all at their loudest";
}

// The ship's end starts its own explosion and the long roar in one frame.
TEST(Balance, ShipsEndWithItsExplosionKeepsHeadroom) {
    std::vector<int16_t> mix = play_frames({{0, 4}, {0, 8}}, 150);
    EXPECT_LT(figures(mix).limited, 0.002);
    EXPECT_GT(figures(mix).loud_db, loudness(8)) << "the explosion adds to the roar";
}

} // namespace
