// talven-headless --replay: a battle recorded live plays back in the runner exactly as in the
// game, with pictures as usual and no saved file touched; a damaged or misused replay is refused.
#include <fstream>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include "tests/replay/live_battle.h"
#include "tests/support/file_contents.h"

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

class HeadlessReplayTest : public LiveBattleTest {
protected:
    Outcome run(const std::string &args) const {
        const std::string cmd = "cd '" + dir_ + "' && '" TALVEN_HEADLESS_BIN "' " + args + " >out.txt 2>err.txt";
        const int raw = system(cmd.c_str());
        return Outcome{
            WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_contents(dir_ + "/out.txt"), file_contents(dir_ + "/err.txt")};
    }
    // A battle played live, its replay written to battle.replay.
    Battle record(uint64_t seed) {
        EXPECT_EQ(rt_start(&kLinkedGame), 0);
        to_game_start();
        play_out(seed);
        EXPECT_EQ(battles_.size(), 1u);
        std::string why;
        EXPECT_TRUE(replay_write_file(dir_ + "/battle.replay", battles_.at(0).replay, &why)) << why;
        return battles_.at(0);
    }
};

} // namespace

TEST_F(HeadlessReplayTest, PlaysTheBattleAsTheGamePlayedIt) {
    const Battle live_battle = record(21);
    const Battle back = play_back(live_battle.replay);
    const Outcome o = run("--replay battle.replay --data-dir data --png 0:first.png");
    ASSERT_EQ(o.status, 0) << o.err;
    char want[200];
    snprintf(want,
             sizeof want,
             "%zu frames, scene %d, score %u, hiscore %u, calls %016llx, replay as recorded\n",
             live_battle.replay.frames.size(),
             SCENE_RESULT,
             live_battle.replay.score,
             live_battle.replay.score,
             static_cast<unsigned long long>(back.hash_from_start));
    EXPECT_EQ(o.out, want);
    EXPECT_EQ(file_contents(dir_ + "/first.png").substr(1, 3), "PNG");
    // No saved file is read or written, and the data directory is not even made.
    EXPECT_EQ(file_contents(dir_ + "/data/SCORE.DAT"), "");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data"));
    // Frames past the replay's end run with the panel released.
    const Outcome longer =
        run("--replay battle.replay --frames " + std::to_string(live_battle.replay.frames.size() + 60));
    ASSERT_EQ(longer.status, 0) << longer.err;
    EXPECT_NE(longer.out.find("replay as recorded"), std::string::npos) << longer.out;
}

TEST_F(HeadlessReplayTest, RefusesDamagedAndMisusedReplays) {
    record(5);
    std::string bytes = file_contents(dir_ + "/battle.replay");
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(dir_ + "/damaged.replay", std::ios::binary) << bytes;
    std::ofstream(dir_ + "/script.txt") << "10 up\n";
    struct Case {
        const char *args, *says;
    };
    const Case cases[] = {
        {"--replay damaged.replay", "replay damaged.replay: the replay is damaged"},
        {"--replay missing.replay", "cannot read replay missing.replay"},
        {"--replay script.txt", "not a replay file"},
        {"--replay battle.replay --script script.txt", "cannot be used together"},
    };
    for (const Case &c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.args;
    }
}

TEST_F(HeadlessReplayTest, NamesTheGameVersion) {
    const Outcome o = run("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("talven-headless ") + replay_game_version() + "\n");
}

TEST_F(HeadlessReplayTest, RecordsTheFirstFinishedBattleOfAScript) {
    std::ofstream(dir_ + "/battle.txt") << "20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n100 up\n"
                                           "20000 drag 20 200 220 200\n";
    const Outcome recorded = run("--script battle.txt --data-dir data --record-replay out.replay");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    Replay r;
    std::string why;
    ASSERT_TRUE(replay_read_file(dir_ + "/out.replay", &r, &why)) << why;
    EXPECT_EQ(r.start.sound, 1);
    EXPECT_GT(r.frames.size(), 0u);
    const Outcome back = run("--replay out.replay");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("score " + std::to_string(r.score) + ","), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("replay as recorded"), std::string::npos) << back.out;
    // A run that finishes no battle has nothing to write.
    const Outcome none = run("--frames 100 --data-dir data --record-replay none.replay");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no battle was finished in the 100 frames run"), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/none.replay"));
}

// A replay whose end is never reached, or that ends otherwise than recorded, is never called as
// recorded: the runner says what happened and exits 2.
TEST_F(HeadlessReplayTest, AReplayNotEndingAsRecordedIsSaidAndExits2) {
    const Battle live_battle = record(9);
    const size_t length = live_battle.replay.frames.size();
    ASSERT_GT(length, 60u);
    // Paused on frame 10, then EXIT tapped on the pause panel: the game ends long before the last frame.
    Replay exited = live_battle.replay;
    for (size_t f = 10; f < length; ++f)
        exited.frames[f] = ReplayFrame{f >= 12 && f < 14, 120, 198, f == 10};
    Replay empty = live_battle.replay;
    empty.frames.clear();
    std::string why;
    ASSERT_TRUE(replay_write_file(dir_ + "/exited.replay", exited, &why)) << why;
    ASSERT_TRUE(replay_write_file(dir_ + "/empty.replay", empty, &why)) << why;
    struct Case {
        std::string args, says;
    };
    const Case cases[] = {
        {"--replay exited.replay", "before the replay's last frame (" + std::to_string(length) + " frames)"},
        {"--replay empty.replay --frames 10", "frames 0"}, // refused as it is read
        {"--replay battle.replay --frames 50",
         "the run stopped after 50 of the replay's " + std::to_string(length) + " frames: its end was not checked"},
    };
    for (const Case &c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2) << c.args << ": " << o.out << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
        EXPECT_EQ(o.out.find("replay as recorded"), std::string::npos) << c.args << ": " << o.out;
    }
}
