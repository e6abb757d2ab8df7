// The sound sheet's measures: levels, the limiter's share and band amplitudes of known signals, and WAVs read back.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string>
#include "runtime/audio/audio.h"
#include "tests/support/scratch_dir.h"
#include "tools/sound_sheet/measure.h"
#include "tools/sound_sheet/wav_reader.h"

namespace {

std::vector<int16_t> sine(double amplitude, double hz, size_t samples) {
    std::vector<int16_t> s(samples);
    for (size_t i = 0; i < samples; i++)
        s[i] = (int16_t)lrint(amplitude * 32767.0 * sin(2 * 3.141592653589793 * hz * i / AUDIO_RATE));
    return s;
}

TEST(Measure, LevelsOfASteadySine) {
    SoundFigures f = measure_sound(sine(0.5, 1000, AUDIO_RATE), AUDIO_RATE);
    EXPECT_NEAR(f.ms, 1000.0, 0.01);
    EXPECT_NEAR(f.peak, 0.5, 0.001);
    EXPECT_NEAR(f.rms_db, -9.03, 0.05); // 0.5 / sqrt(2)
    EXPECT_NEAR(f.loud_db, f.rms_db, 0.05);
    EXPECT_EQ(f.limited, 0.0);
}

// A 50 ms burst in a second of silence: the loudest 50 ms is the burst itself,
// 13 dB above the level of the whole second.
TEST(Measure, LoudestFiftyMillisecondsFindsABurst) {
    std::vector<int16_t> s(AUDIO_RATE, 0);
    size_t burst = AUDIO_RATE / 20, at = AUDIO_RATE / 3;
    for (size_t i = 0; i < burst; i++)
        s[at + i] = (int16_t)(i % 2 ? 8192 : -8192);
    SoundFigures f = measure_sound(s, AUDIO_RATE);
    EXPECT_NEAR(f.loud_db, -12.04, 0.05);
    EXPECT_NEAR(f.loud_db - f.rms_db, 13.01, 0.05);
}

TEST(Measure, LimitedShareCountsSamplesAboveThreeQuarters) {
    std::vector<int16_t> s = {0, SOUND_LIMIT, SOUND_LIMIT + 1, -SOUND_LIMIT - 1, 32767, -32768, 100, -100};
    EXPECT_DOUBLE_EQ(measure_sound(s, AUDIO_RATE).limited, 0.5);
    EXPECT_EQ(measure_sound({}, AUDIO_RATE).ms, 0.0);
}

// The spectrogram's bands: a sine shows at its own frequency at its amplitude
// and hardly at all two octaves away, whatever the window.
TEST(Measure, BandAmplitudePicksOutASine) {
    std::vector<int16_t> s = sine(0.25, 440, AUDIO_RATE / 2);
    for (int32_t window : {512, 2048, 4096}) {
        SCOPED_TRACE(window);
        EXPECT_NEAR(band_amplitude(s, (int64_t)s.size() / 2, window, 440, AUDIO_RATE), 0.25, 0.02);
        EXPECT_LT(band_amplitude(s, (int64_t)s.size() / 2, window, 1760, AUDIO_RATE), 0.005);
    }
    EXPECT_EQ(band_amplitude(s, -10000, 2048, 440, AUDIO_RATE), 0.0) << "before the start is silence";
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const char *name) { return scratch_.path() + "/" + name; }
    ScratchDir scratch_{"talven-measure"};
    void write_bytes(const std::string &p, const std::string &bytes) {
        FILE *f = fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string slurp(const std::string &p) {
        std::string out;
        FILE *f = fopen(p.c_str(), "rb");
        if (!f)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        fclose(f);
        return out;
    }
    char msg[256] = {};
};

TEST_F(WavFiles, WhatTheMixerWritesReadsBackUnchanged) {
    std::vector<int16_t> s = sine(0.9, 3000, 12345);
    s[0] = -32768;
    std::string p = path("round.wav");
    ASSERT_EQ(audio_write_wav(p.c_str(), s.data(), s.size(), AUDIO_RATE, msg, sizeof msg), 1) << msg;
    std::vector<int16_t> back;
    int32_t rate = 0;
    ASSERT_EQ(read_wav(p.c_str(), &back, &rate, msg, sizeof msg), 1) << msg;
    EXPECT_EQ(rate, AUDIO_RATE);
    EXPECT_EQ(back, s);
    remove(p.c_str());
}

TEST_F(WavFiles, BadFilesAreRefusedWithAReason) {
    std::vector<int16_t> s = sine(0.5, 500, 1000);
    std::string good = path("good.wav");
    ASSERT_EQ(audio_write_wav(good.c_str(), s.data(), s.size(), AUDIO_RATE, msg, sizeof msg), 1) << msg;
    std::string bytes = slurp(good);
    ASSERT_GT(bytes.size(), 44u);

    std::string stereo = bytes, cut = bytes.substr(0, 100), other = bytes, no_rate = bytes;
    stereo[22] = 2;
    no_rate.replace(24, 4, std::string(4, '\0'));
    other.replace(8, 4, "AVI ");
    struct Case {
        const char *name;
        std::string contents;
        const char *reason;
    } cases[] = {
        {"stereo.wav", stereo, "not mono 16-bit PCM"},
        {"cut.wav", cut, "runs past the end"},
        {"other.wav", other, "not a WAV file"},
        {"empty.wav", "", "not a WAV file"},
        {"no_rate.wav", no_rate, "no usable sample rate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = path(c.name);
        write_bytes(p, c.contents);
        std::vector<int16_t> back;
        int32_t rate = 0;
        EXPECT_EQ(read_wav(p.c_str(), &back, &rate, msg, sizeof msg), 0);
        EXPECT_NE(std::string(msg).find(c.reason), std::string::npos) << msg;
        remove(p.c_str());
    }
    int32_t rate = 0;
    EXPECT_EQ(read_wav(path("missing.wav").c_str(), &s, &rate, msg, sizeof msg), 0);
    EXPECT_NE(std::string(msg).find("cannot read"), std::string::npos) << msg;
    remove(good.c_str());
}

} // namespace
