// The mixer's voices: limits, stealing, retriggering, stop-all, mute and the hook to the runtime core.
#include <gtest/gtest.h>
#include "game/host/zol.h"
#include "runtime/audio/effect.h"
#include "tests/audio/audio_support.h"

namespace {

// Drives an AudioMixer with starts, stops and mutes, and judges it by the voices it reports
// playing and by the samples it renders. Every test begins from a mixer that SetUp has reset. The
// mixer moves on only as samples are rendered, so a render between two starts is what puts them at
// different instants. The last test makes its requests through the zol_ host calls instead, with
// the mixer installed as the runtime's sound.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override { audio_reset(&mixer); }
    AudioMixer mixer;
};

// Long effects whose own limit lets each start take a fresh voice.
const int32_t kLong[] = {8, 16, 18, 10, 4, 3, 6, 5, 11};

TEST_F(Mixer, EightVoicesAndTheOldestIsStolen) {
    for (int32_t i = 0; i < AUDIO_VOICES; i++) {
        audio_play(&mixer, kLong[i]);
        // Ten samples between starts give the voices different ages, so exactly one of them is the
        // oldest.
        render(mixer, 10);
    }
    // Effect number -1 counts the voices of all effects together.
    EXPECT_EQ(audio_playing(&mixer, -1), AUDIO_VOICES);
    audio_play(&mixer, kLong[AUDIO_VOICES]);
    EXPECT_EQ(audio_playing(&mixer, -1), AUDIO_VOICES);
    EXPECT_EQ(audio_playing(&mixer, kLong[0]), 0) << "the first started is the one stolen";
    // Runs from 1 up to and including AUDIO_VOICES: the survivors and the newcomer, without the
    // stolen one.
    for (int32_t i = 1; i <= AUDIO_VOICES; i++)
        EXPECT_EQ(audio_playing(&mixer, kLong[i]), 1) << kLong[i];
}

TEST_F(Mixer, StopAllAndMuteSilenceEachEffect) {
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
        for (int32_t way = 0; way < 2; way++) {
            // Also lifts the mute left by the previous round, which would keep the next effect
            // from being heard at all.
            audio_reset(&mixer);
            audio_play(&mixer, e);
            EXPECT_GT(peak(render(mixer, 400)), 0) << e;
            if (way == 0)
                audio_stop_all(&mixer);
            else
                audio_set_mute(&mixer, 1);
            // Renders the effect's whole length, so a part that sounds late would be caught too.
            EXPECT_EQ(peak(render(mixer, (int32_t)audio_effect_samples(e))), 0)
                << "effect " << e << (way == 0 ? " after stop-all" : " after mute");
        }
    }
}

TEST_F(Mixer, StopAllSilencesAtOnce) {
    for (int32_t e : kLong)
        audio_play(&mixer, e);
    EXPECT_GT(peak(render(mixer, 2000)), 0);
    audio_stop_all(&mixer);
    EXPECT_EQ(audio_playing(&mixer, -1), 0);
    EXPECT_EQ(peak(render(mixer, AUDIO_RATE)), 0);
    audio_play(&mixer, 4);
    EXPECT_GT(peak(render(mixer, 2000)), 0) << "effects play again after a stop";
}

TEST_F(Mixer, MuteSilencesAndStartsWhileMutedStaySilent) {
    audio_play(&mixer, 8);
    render(mixer, 1000);
    audio_set_mute(&mixer, 1);
    EXPECT_EQ(peak(render(mixer, 1000)), 0);
    audio_play(&mixer, 4);
    // A start while muted takes no voice, so unmuting has nothing to bring back.
    EXPECT_EQ(audio_playing(&mixer, -1), 0);
    EXPECT_EQ(peak(render(mixer, 1000)), 0);
    audio_set_mute(&mixer, 0);
    EXPECT_EQ(peak(render(mixer, AUDIO_RATE)), 0) << "nothing started while muted comes back";
    audio_play(&mixer, 4);
    EXPECT_GT(peak(render(mixer, 2000)), 0);
}

// The ship asks for effect 0 on every frame it moves: the sound carries on
// undisturbed and starts again only once it has ended.
TEST_F(Mixer, EveryFrameRequestOfAShortSoundPlaysItThrough) {
    std::vector<int16_t> once = render_effect(0);
    std::vector<int16_t> out;
    for (int32_t f = 0; f < 12; f++) {
        audio_play(&mixer, 0);
        EXPECT_EQ(audio_playing(&mixer, 0), 1);
        std::vector<int16_t> part = render(mixer, AUDIO_FRAME_SAMPLES);
        out.insert(out.end(), part.begin(), part.end());
    }
    // The output must outlast the effect: std::equal reads once.size() samples of it, and the
    // restart lies behind them.
    ASSERT_LT(once.size(), out.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), out.begin()));
    // Rounds up to a frame boundary, because requests come only at frame starts. With frames of
    // 100 samples, an effect of 250 would restart at 300.
    size_t restart = (once.size() + AUDIO_FRAME_SAMPLES - 1) / AUDIO_FRAME_SAMPLES * AUDIO_FRAME_SAMPLES;
    EXPECT_GT(rms(out, restart, restart + once.size()), 100.0) << "heard again after it ended";
}

TEST_F(Mixer, RestartingEffectBeginsAgainInItsOwnVoice) {
    std::vector<int16_t> once = render_effect(8);
    audio_play(&mixer, 8);
    render(mixer, 5000);
    audio_play(&mixer, 8);
    EXPECT_EQ(audio_playing(&mixer, 8), 1);
    // The comparison indexes once as far as this render goes, so effect 8 has to last at least
    // 8000 samples.
    std::vector<int16_t> again = render(mixer, 8000);
    // A short fade of the cut sound lies over the first samples.
    for (size_t i = 1000; i < again.size(); i++)
        ASSERT_NEAR(again[i], once[i], 2) << i;
}

TEST_F(Mixer, OverlappingEffectKeepsToItsLimit) {
    int32_t limit = 0;
    for (size_t i = 0; i < kEffectLayerCount; i++)
        if (kEffectLayers[i].effect == 4)
            limit = kEffectLayers[i].voices;
    // A limit of 1, or the 0 left when no layer matches, would show no overlap.
    ASSERT_GT(limit, 1);
    for (int32_t i = 0; i < limit + 3; i++) {
        audio_play(&mixer, 4);
        // Without a render in between, the starts would merge into one voice.
        render(mixer, AUDIO_FRAME_SAMPLES);
    }
    EXPECT_EQ(audio_playing(&mixer, 4), limit);
}

TEST_F(Mixer, StartsInOneInstantMerge) {
    for (int i = 0; i < 5; i++)
        audio_play(&mixer, 4);
    EXPECT_EQ(audio_playing(&mixer, 4), 1);
    std::vector<int16_t> single = render_effect(4);
    // Vector equality compares lengths too, so the reference is brought to the rendered 4000.
    single.resize(4000);
    EXPECT_EQ(render(mixer, 4000), single) << "no louder than one start";
}

TEST_F(Mixer, HostCallsReachTheMixer) {
    RtSound sound = audio_rt_sound(&mixer);
    rt_set_sound(&sound);
    zol_eff(4);
    zol_eff(9);
    EXPECT_EQ(audio_playing(&mixer, -1), 2);
    zol_bstop(); // there is no music: effects carry on
    EXPECT_EQ(audio_playing(&mixer, -1), 2);
    zol_effstopA();
    EXPECT_EQ(audio_playing(&mixer, -1), 0);
    zol_setmute(1);
    zol_eff(4);
    EXPECT_EQ(audio_playing(&mixer, -1), 0);
    zol_setmute(0);
    zol_eff(4);
    EXPECT_EQ(audio_playing(&mixer, 4), 1);
    // The hook is a local variable, so the runtime must let go of it before the test returns.
    rt_set_sound(nullptr);
}

} // namespace
