// The verifier: recorded battles verify; a raised score, a changed, cut or padded battle, a file of
// another version or past the caps is refused with its reason; with output off the module makes
// the very same calls, frame for frame, as with drawing and sound on.
#include <fstream>
#include <stdlib.h>
#include <sys/wait.h>
#include "runtime/verify/verify.h"
#include "tests/replay/live_battle.h"
#include "tests/support/file_contents.h"

namespace {

// Records battles from the live module, then checks that the verifier accepts them as they are and
// refuses altered ones. record plays one battle and hands back its replay, frames_of plays a
// replay again and hashes each step, and verdict encodes a replay and passes the bytes to
// verify_replay. The module and the runtime hold state shared by the whole process, so a run
// resets both before rt_start. Tests that turn output off turn it on again for the runs that
// follow. The last test asks the headless program the same questions through its command line.
class VerifyTest : public LiveBattleTest {
protected:
    // A battle played live after GAME START with the settings given, as the players record it.
    Replay record(const int32_t config[4], uint64_t seed) {
        reset_module_state();
        rt_reset();
        rt_set_recording(1);
        rec_ = ReplayRecorder{};
        battles_.clear();
        // The settings reach the module through this file, so it is written before rt_start. It
        // holds the four 32-bit values as raw bytes, 4 * 4 = 16.
        write_file("CONFIG.DAT", std::string(reinterpret_cast<const char *>(config), 16));
        EXPECT_EQ(rt_start(&kLinkedGame), 0);
        to_game_start();
        play_out(seed);
        EXPECT_EQ(battles_.size(), 1u);
        rt_stop();
        // An EXPECT does not stop the function, so the empty case is handled here rather than
        // reading battles_[0] of an empty vector.
        return battles_.empty() ? Replay{} : battles_[0].replay;
    }
    // The hash of each frame's calls and the game's view after it, played back with output on or off.
    std::vector<uint64_t> frames_of(const Replay &r, int32_t output) {
        reset_module_state();
        rt_reset();
        rt_set_recording(1);
        rt_set_output(output);
        set_save_folder(nullptr);
        EXPECT_EQ(rt_start(&kLinkedGame), 0);
        ReplayPlayback pb;
        playback_begin(&pb, &r);
        // The first entry is taken before any step, so the result is one longer than the replay's
        // frames.
        std::vector<uint64_t> out{rt_calls_hash(RT_HASH_BASIS)};
        while (playback_step(&pb)) {
            GameView v = view();
            // The score fills the high 32 bits and the scene the low ones: score 5 in scene 2
            // gives 0x0000000500000002. Mixing them in tells runs apart that make the same calls
            // but hold another score or scene.
            out.push_back(rt_calls_hash(RT_HASH_BASIS) ^ (uint64_t{v.score} << 32 | uint32_t(v.scene)));
        }
        rt_stop();
        // record does not set the output itself, so it must be on again before the next battle is
        // recorded.
        rt_set_output(1);
        set_save_folder("");
        return out;
    }
    static std::vector<uint8_t> bytes_of(const Replay &r) { return replay_encode(r); }
    // Goes through the encoded bytes, so decoding is tested along with the playback.
    static Verdict verdict(const Replay &r, VerifyLimits limits = {}) {
        const std::vector<uint8_t> b = replay_encode(r);
        return verify_replay(b.data(), b.size(), limits);
    }
};

const int32_t kSettings[][4] = {{1, 0, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}};

} // namespace

TEST_F(VerifyTest, OutputOffMakesTheSameCallsFrameForFrame) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Seeds 1 to 12 use each of the four settings three times; seed 5, for example, takes row
        // 1 and plays with 39595.
        const Replay r = record(kSettings[seed % 4], seed * 7919);
        // A battle that ended early would make the comparison below prove little.
        ASSERT_GT(r.frames.size(), 300u);
        const std::vector<uint64_t> drawn = frames_of(r, 1), blind = frames_of(r, 0);
        ASSERT_EQ(drawn.size(), r.frames.size() + 1);
        ASSERT_EQ(drawn.size(), blind.size());
        for (size_t f = 0; f < drawn.size(); ++f)
            ASSERT_EQ(drawn[f], blind[f]) << "frame " << f;
        const Verdict v = verdict(r);
        EXPECT_TRUE(v.verified) << v.reason;
        EXPECT_EQ(v.score, r.score);
        EXPECT_EQ(v.level, r.level);
        EXPECT_EQ(v.frames, r.frames.size());
    }
}

TEST_F(VerifyTest, OutputOffDrawsNothingAndPlaysNoSound) {
    int32_t sounds = 0;
    RtSound hook{&sounds, [](void *u, int32_t) { ++*static_cast<int32_t *>(u); }, nullptr, nullptr, nullptr};
    // Recorded before the hook is set and the output turned off, so the live battle's own sounds
    // are not counted.
    const Replay r = record(kSettings[0], 5);
    rt_set_sound(&hook);
    rt_set_output(0);
    rt_reset();
    reset_module_state();
    set_save_folder(nullptr);
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    ReplayPlayback pb;
    playback_begin(&pb, &r);
    // The body is empty because playback_step does the work and its result ends the loop.
    while (playback_step(&pb)) {
    }
    std::string why;
    // Shows that the battle really was played to its recorded end; otherwise silence and blank
    // layers could just mean that nothing ran.
    EXPECT_EQ(playback_matches(&pb, &why), 1) << why;
    EXPECT_EQ(sounds, 0);
    const uint8_t *bg = rt_background();
    const int16_t *sp = rt_sprites();
    bool blank = true;
    for (int32_t i = 0; i < RT_SCREEN_W * RT_SCREEN_H; ++i)
        blank = blank && bg[i] == 0 && sp[i] == RT_SPRITE_EMPTY;
    EXPECT_TRUE(blank);
    rt_set_output(1);
    set_save_folder("");
    // The hook and its counter are locals of this test, so the runtime must let go of them before
    // it returns.
    rt_set_sound(nullptr);
}

TEST_F(VerifyTest, ChangedBattlesAreRefusedWithTheirReasons) {
    const Replay good = record(kSettings[1], 42);
    // The unaltered replay has to pass first, so that each refusal below comes from the one change
    // made.
    ASSERT_TRUE(verdict(good).verified);
    Replay raised = good;
    raised.score += 10;
    Replay lower_level = good;
    // Level 0 becomes 1 and any other level becomes 0, so the result differs from the recorded one
    // whatever it was.
    lower_level.level = good.level == 0 ? 1 : 0;
    Replay changed = good; // the finger somewhere else for a stretch in the middle
    for (size_t f = 100; f < 400; ++f)
        changed.frames[f] = ReplayFrame{1, 10, 300, 0};
    Replay cut = good;
    // Without its last 30 frames the playback runs out before the battle has reached the recorded
    // end.
    cut.frames.resize(good.frames.size() - 30);
    Replay padded = good;
    padded.frames.insert(padded.frames.end(), 30, ReplayFrame{0, 0, 0, 0});
    Replay other_start = good;
    // Flips the lowest bit, so 0 becomes 1 and 1 becomes 0.
    other_start.start.input ^= 1;
    struct Case {
        const char *name;
        Replay replay;
        std::string mentions;
    };
    // The reasons fall in two groups: the input ran out with another result, or the battle ended
    // while frames were left. The space after the frame number keeps a longer number from
    // matching, as 812 would match within 8123.
    const Case cases[] = {
        {"a raised score", raised, "did not end as recorded"},
        {"another level", lower_level, "did not end as recorded"},
        {"a changed stretch", changed, "the battle ended on frame"},
        {"cut short", cut, "did not end as recorded"},
        {"frames after the end", padded, "the battle ended on frame " + std::to_string(good.frames.size()) + " "},
        {"another input mode", other_start, "did not end as recorded"},
    };
    for (const Case &c : cases) {
        const Verdict v = verdict(c.replay);
        EXPECT_FALSE(v.verified) << c.name;
        // These files are well formed and fail only when played, unlike those of the next test.
        EXPECT_TRUE(v.decoded) << c.name;
        EXPECT_NE(v.reason.find(c.mentions), std::string::npos) << c.name << ": " << v.reason;
    }
}

TEST_F(VerifyTest, FilesPastTheCapsOrUnreadableAreRefusedBeforePlaying) {
    const Replay good = record(kSettings[2], 77);
    const std::vector<uint8_t> bytes = bytes_of(good);
    std::vector<uint8_t> other_version = bytes;
    // Changed after encoding, so the bytes are no longer what replay_encode wrote; the expected
    // reason is therefore damage, not the version.
    other_version[11] = '9';
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        VerifyLimits limits;
        const char *mentions;
    };
    // Each cap case sets one limit to one less than the good file needs and leaves the other at
    // its default, so only that limit can refuse it. The check after the loop covers the other
    // side of the edge.
    const Case cases[] = {
        {"one byte over", bytes, VerifyLimits{bytes.size() - 1, VERIFY_FRAMES_DEFAULT}, "more than the"},
        {"one frame over",
         bytes,
         VerifyLimits{VERIFY_BYTES_DEFAULT, uint32_t(good.frames.size() - 1)},
         "frames long, more than the"},
        {"cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 9), {}, "damaged"},
        {"random bytes", std::vector<uint8_t>(300, 0x5a), {}, "not a replay"},
        {"another version", other_version, {}, "damaged"},
    };
    for (const Case &c : cases) {
        const Verdict v = verify_replay(c.bytes.data(), c.bytes.size(), c.limits);
        EXPECT_FALSE(v.verified) << c.name;
        EXPECT_FALSE(v.decoded) << c.name;
        EXPECT_NE(v.reason.find(c.mentions), std::string::npos) << c.name << ": " << v.reason;
    }
    // At the caps exactly it plays.
    EXPECT_TRUE(
        verify_replay(bytes.data(), bytes.size(), VerifyLimits{bytes.size(), uint32_t(good.frames.size())}).verified);
}

// talven-headless --verify: a replay the runner recorded from a script verifies; a doctored one is
// refused; each prints one line and exits 0 or 2.
TEST_F(VerifyTest, TheHeadlessRunnerVerifiesAsTheServerDoes) {
    const Replay live_one = record(kSettings[3], 9);
    std::string why;
    ASSERT_TRUE(replay_write_file(dir_ + "/live.replay", live_one, &why)) << why;
    Replay raised = live_one;
    raised.score += 1;
    ASSERT_TRUE(replay_write_file(dir_ + "/raised.replay", raised, &why)) << why;
    // Runs the program from dir_, so the arguments can use bare file names. Its output comes back
    // with stdout first and stderr after it; the result is the exit code, or -1 if the program did
    // not exit normally.
    auto run = [&](const std::string &args, std::string *out) {
        const std::string cmd = "cd '" + dir_ + "' && '" TALVEN_HEADLESS_BIN "' " + args + " >out.txt 2>err.txt";
        const int raw = system(cmd.c_str());
        *out = file_contents(dir_ + "/out.txt") + file_contents(dir_ + "/err.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string out;
    EXPECT_EQ(run("--verify live.replay", &out), 0) << out;
    char want[120];
    // The line shows ten times the stored score and counts levels from one: a stored score of 150
    // on level 0 prints "score 1500, level 1". The exact comparison also requires that stderr
    // stayed empty.
    snprintf(want,
             sizeof want,
             "verified: score %llu, level %d, %zu frames\n",
             10ull * live_one.score,
             live_one.level + 1,
             live_one.frames.size());
    EXPECT_EQ(out, want);
    EXPECT_EQ(run("--verify raised.replay", &out), 2);
    // rfind from position 0 looks only at the start, so this tests what the output begins with.
    EXPECT_EQ(out.rfind("refused: score ", 0), 0u) << out;
    EXPECT_NE(out.find("did not end as recorded"), std::string::npos) << out;
    EXPECT_EQ(run("--verify none.replay", &out), 2);
    EXPECT_NE(out.find("none.replay"), std::string::npos) << out;
    EXPECT_EQ(run("--verify live.replay --frames 3", &out), 2);
    EXPECT_NE(out.find("no other option"), std::string::npos) << out;

    // A battle the runner itself recorded from a script.
    std::ofstream(dir_ + "/battle.txt") << "20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n100 up\n"
                                           "20000 drag 20 200 220 200\n";
    // The script's stream is a temporary, closed at the end of its own statement, so the file is
    // complete before the runner opens it.
    ASSERT_EQ(run("--script battle.txt --data-dir data --record-replay scripted.replay", &out), 0) << out;
    EXPECT_EQ(run("--verify scripted.replay", &out), 0) << out;
    EXPECT_EQ(out.rfind("verified: score ", 0), 0u) << out;
}
