// A game left in the middle is kept as a snapshot, restored paused on the next start, and goes on
// exactly as it would have; a kept game that does not load is set aside, never half loaded.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "game/save/save_file.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/resume.h"
#include "tests/support/gone_process.h"
#include "tests/support/module_state.h"

namespace {

class ResumeTest : public ModuleTest {
protected:
    GameView view() {
        GameView v;
        rt_game_view(&v);
        return v;
    }
    // Sound ON, the attract skip, GAME START, and some frames into the battle.
    void into_battle(int32_t battle_frames) {
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        frame();
        tap(140, 176);
        for (int i = 0; i < 30; ++i)
            frame();
        tap(120, 100);
        for (int i = 0; i < 200 && view().scene != SCENE_MENU; ++i)
            frame();
        for (int i = 0; i < 30; ++i)
            frame();
        tap(120, 165);
        for (int i = 0; i < 200 && view().scene != SCENE_BATTLE; ++i)
            frame();
        ASSERT_EQ(view().scene, SCENE_BATTLE);
        for (int32_t i = 0; i < battle_frames; ++i)
            frame(i % 50 < 40, 30 + i % 180, 150);
    }
    // The pause panel's RESUME, then frames of steering; the hash of every frame.
    uint64_t resume_and_play(void) {
        uint64_t hash = RT_HASH_BASIS;
        frame(1, 119, 150);
        hash = rt_calls_hash(hash);
        frame(0, 119, 150);
        hash = rt_calls_hash(hash);
        EXPECT_EQ(rt_paused(), 0);
        for (int32_t i = 0; i < 400; ++i) {
            frame(i % 30 < 20, 200 - i % 150, 150);
            hash = rt_calls_hash(hash);
        }
        return hash;
    }
    bool exists(const std::string &name) const { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }
};

} // namespace

TEST_F(ResumeTest, AGameLeftInABattleComesBackPausedAndGoesOnTheSame) {
    into_battle(300);
    ASSERT_EQ(resume_worth_keeping(), 1);
    char message[512] = "";
    ASSERT_EQ(resume_save(dir_.c_str(), message, sizeof message), 1) << message;
    ASSERT_TRUE(exists(RESUME_FILE));
    // The game as it would have gone on, paused and resumed at once.
    rt_request_pause();
    const uint64_t uninterrupted = resume_and_play();
    const uint32_t score = view().score;

    // The next start: a fresh module at the sound choice, then the kept game.
    reset_module_state();
    rt_reset();
    rt_set_recording(1);
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    ASSERT_EQ(resume_load(dir_.c_str(), message, sizeof message), RESUME_LOADED) << message;
    EXPECT_EQ(rt_paused(), 1);
    EXPECT_EQ(view().scene, SCENE_BATTLE);
    EXPECT_FALSE(exists(RESUME_FILE)); // used once
    EXPECT_EQ(resume_and_play(), uninterrupted);
    EXPECT_EQ(view().score, score);
    EXPECT_EQ(resume_load(dir_.c_str(), message, sizeof message), RESUME_NONE);
}

TEST_F(ResumeTest, OnlyAGameInProgressIsWorthKeeping) {
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    frame();
    EXPECT_EQ(resume_worth_keeping(), 0); // the sound choice
    tap(140, 176);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(view().attract, 1);
    EXPECT_EQ(resume_worth_keeping(), 0); // the attract sequence
    rt_stop();
    EXPECT_EQ(resume_worth_keeping(), 0); // a game that has ended
}

TEST_F(ResumeTest, AKeptGameThatDoesNotLoadIsSetAsideAndTheGameIsUntouched) {
    into_battle(10);
    char message[512] = "";
    ASSERT_EQ(resume_save(dir_.c_str(), message, sizeof message), 1) << message;
    std::string bytes = read_file(RESUME_FILE);
    for (const std::string &bad : {bytes.substr(0, bytes.size() / 2),
                                   std::string("garbage"),
                                   bytes.substr(0, 40) + std::string(bytes.size() - 40, 'x')}) {
        reset_module_state();
        rt_reset();
        rt_set_recording(1);
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        frame();
        write_file(RESUME_FILE, bad);
        remove((dir_ + "/" + RESUME_FILE + RESUME_REFUSED_SUFFIX).c_str());
        EXPECT_EQ(resume_load(dir_.c_str(), message, sizeof message), RESUME_REFUSED);
        EXPECT_NE(std::string(message).find("could not be restored"), std::string::npos) << message;
        EXPECT_NE(std::string(message).find(RESUME_REFUSED_SUFFIX), std::string::npos) << message;
        EXPECT_FALSE(exists(RESUME_FILE));
        EXPECT_EQ(read_file((std::string(RESUME_FILE) + RESUME_REFUSED_SUFFIX).c_str()), bad);
        EXPECT_EQ(view().scene, SCENE_SOUND_SELECT); // nothing of it was loaded
        EXPECT_EQ(rt_paused(), 0);
    }
}

// A game kept on the way out, resumed after another program ranked a game on the same folder:
// the resumed game's row joins the other's, which stays.
TEST_F(ResumeTest, AResumedGameKeepsTheRowsRankedMeanwhile) {
    into_battle(100);
    char message[512] = "";
    ASSERT_EQ(resume_save(dir_.c_str(), message, sizeof message), 1) << message;
    RankEntry other[RANK_ROWS] = {};
    memcpy(other[0].date, "14-MAR-2026", 12);
    other[0].level = 4;
    other[0].score = 54321; // the other program's game, entered meanwhile
    write_file(SCORE_FILE, std::string(reinterpret_cast<const char *>(other), sizeof other));

    reset_module_state();
    rt_reset();
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    ASSERT_EQ(resume_load(dir_.c_str(), message, sizeof message), RESUME_LOADED) << message;
    frame(1, 119, 150); // RESUME on the pause panel
    frame(0, 119, 150);
    for (int i = 0; i < 20000 && view().scene != SCENE_RESULT; ++i)
        frame(); // the ship left alone until it is lost
    ASSERT_EQ(view().scene, SCENE_RESULT);
    const uint32_t score = view().score;
    const std::string bytes = read_file(SCORE_FILE);
    ASSERT_EQ(bytes.size(), sizeof other);
    RankEntry rows[RANK_ROWS];
    memcpy(rows, bytes.data(), sizeof rows);
    EXPECT_EQ(rows[0].score, 54321u);
    EXPECT_EQ(rows[1].score, score);
    EXPECT_EQ(rows[2].score, 0u);
}

// A temporary file of a kept game whose program was killed while writing it goes at the next start.
TEST_F(ResumeTest, AKilledProgramsPartKeptGameIsRemovedAtTheNextStart) {
    const pid_t gone = gone_process_id();
    ASSERT_GT(gone, 0);
    const std::string part = std::string(".") + RESUME_FILE + "." + std::to_string(gone) + "-0.tmp";
    write_file(part.c_str(), std::string(1000, 'x'));
    char message[512] = "";
    EXPECT_EQ(resume_load(dir_.c_str(), message, sizeof message), RESUME_NONE);
    EXPECT_FALSE(exists(part));
}
