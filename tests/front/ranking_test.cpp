// The local ranking: row texts, the marked row, prompt blinks, and where a tap leads.
#include "tests/front/screen_reader.h"

#include <cstring>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

// Checks the 16-row local ranking, both as a screen of its own and as the result screen. Rows come
// from SCORE.DAT, which is read when the module starts, so a test writes the file, restarts, and
// only then sets score or configuration and enters a scene. The release after a touch leads on:
// from the ranking to the still title, from the result screen to retry-ready or the attract
// sequence, depending on quick_retry.
class RankingTest : public FrontTest {
protected:
    // Starts the module with this SCORE.DAT.
    void load_ranking(const RankEntry *rows, size_t count) {
        // The file is the raw memory of the entries back to back. It may hold fewer than 16 rows;
        // those beyond its end show as empty.
        write_file("SCORE.DAT", std::string((const char *)rows, count * sizeof(RankEntry)));
        restart();
    }
    static int32_t highlight_count(void) { return (int32_t)calls_of(RT_OP_BOXFSP).size(); }
    static bool highlights_row(int32_t i) { return has_call(RT_OP_BOXFSP, {3, 43 + 16 * i, 237, 53 + 16 * i, 72}); }
};

// Scores are shown with a 0 appended and levels counted from 1, so score 12345 at level 0 reads
// 123450 and 01. A score of 0 makes a row empty, whatever its level and date hold. The largest
// level wraps to -2147483648, and a ten-digit score widens the row.
TEST_F(RankingTest, RowsReadPlaceScoreLevelAndDateOrNoEntry) {
    RankEntry rows[5] = {
        {"05-SPT-2026", 15, 99999999},
        {"01-JAN-2026", 0, 12345},
        {"31-DEC-1999", 8, 7},
        {"GARBAGE", 99, 0},
        // Rows are taken from the file as they come, however odd.
        {"01-FEB-2026", INT32_MAX, 3000000000u},
    };
    load_ranking(rows, 5);
    enter(SCENE_RANKING);
    frame();
    EXPECT_TRUE(shows_text(20, 25, "===== LOCAL RANKING ====="));
    EXPECT_TRUE(shows_text(4, 45, " 1.999999990 16 : 05-SPT-2026"));
    EXPECT_TRUE(shows_text(4, 61, " 2.   123450 01 : 01-JAN-2026"));
    EXPECT_TRUE(shows_text(4, 77, " 3.       70 09 : 31-DEC-1999"));
    EXPECT_TRUE(shows_text(4, 93, " 4.NO ENTRY"));
    EXPECT_TRUE(shows_text(4, 109, " 5.30000000000 -2147483648 : 01-FEB-2026"));
    EXPECT_TRUE(shows_text(4, 125, " 6.NO ENTRY"));
    EXPECT_TRUE(shows_text(4, 285, "16.NO ENTRY"));
    // The full row text and nothing more.
    for (const ScreenText &t : frame_texts()) {
        // shows_text also accepts the start of a longer run, so it takes this comparison to notice
        // extra characters after the row.
        if (t.y == 45) {
            EXPECT_EQ(t.text, " 1.999999990 16 : 05-SPT-2026");
        }
        if (t.y == 93) {
            EXPECT_EQ(t.text, " 4.NO ENTRY");
        }
    }
    // HI agrees with the first row, although the fifth holds a greater score.
    EXPECT_EQ(status_line(), "SC       00 HI999999990 LV 1");
}

TEST_F(RankingTest, WithoutAFileAllRowsAreEmptyAndNothingIsMarked) {
    enter(SCENE_RANKING);
    frame();
    for (int32_t i = 0; i < 16; i++) {
        char expected[24];
        std::snprintf(expected, sizeof expected, "%2d.NO ENTRY", i + 1);
        EXPECT_TRUE(shows_text(4, 45 + 16 * i, expected)) << i;
    }
    // The current score and the empty rows are both 0 here, and that match must not mark a row.
    EXPECT_EQ(highlight_count(), 0);
    EXPECT_EQ(status_line(), "SC       00 HI       00 LV 1");
}

TEST_F(RankingTest, DateWithoutATerminatorIsCutToElevenCharacters) {
    RankEntry row;
    // The twelfth byte copied is the X, which takes the place of the terminator. Loading has to
    // put a 0 there, or the row text could run on past the date.
    std::memcpy(row.date, "12-MAR-2026XYZ", 12);
    row.level = 2;
    row.score = 40;
    load_ranking(&row, 1);
    enter(SCENE_RANKING);
    frame();
    EXPECT_EQ(g_ranking[0].date[11], '\0');
    bool found = false;
    for (const ScreenText &t : frame_texts()) {
        if (t.y == 45) {
            EXPECT_EQ(t.text, " 1.      400 03 : 12-MAR-2026");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// Score 500 stands in rows 4 and 5, counted from 0, and only row 4 is marked. The eighth entry is
// left zero-filled, so the case of score 0 has an equal row that still gets no box.
TEST_F(RankingTest, OnlyTheTopmostRowOfTheCurrentScoreIsMarked) {
    RankEntry rows[8] = {
        {"01-JAN-2026", 0, 900},
        {"01-JAN-2026", 0, 800},
        {"01-JAN-2026", 0, 700},
        {"01-JAN-2026", 0, 600},
        {"02-JAN-2026", 1, 500},
        {"01-JAN-2026", 0, 500},
        {"01-JAN-2026", 0, 400},
    };
    load_ranking(rows, 8);
    const struct {
        uint32_t score;
        int32_t row; // -1 for none
    } cases[] = {{500, 4}, {900, 0}, {400, 6}, {450, -1}, {0, -1}};
    for (const auto &c : cases) {
        g_score = c.score;
        enter(SCENE_RANKING);
        frame();
        if (c.row < 0) {
            EXPECT_EQ(highlight_count(), 0) << c.score;
            continue;
        }
        EXPECT_EQ(highlight_count(), 1) << c.score;
        EXPECT_TRUE(highlights_row(c.row)) << c.score;
        // The row's text stands on the box.
        char place[16];
        std::snprintf(place, sizeof place, "%2d.", c.row + 1);
        EXPECT_LT(find_call(RT_OP_BOXFSP, {3, 43 + 16 * c.row, 237, 53 + 16 * c.row, 72}),
                  find_text(4, 45 + 16 * c.row, place));
    }
}

TEST_F(RankingTest, RankingFromTheMenuBlinksItsPromptAndReturnsOnATapAnywhere) {
    enter(SCENE_RANKING);
    frame();
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    for (int32_t k = 1; k <= 100; k++) {
        if (k > 1)
            frame();
        EXPECT_EQ(g_frame, k);
        // The prompt shows on frames 1 to 19, is gone on 20 to 39 and is back on 40.
        EXPECT_EQ(shows_text(60, 303, "TOUCH TO RETURN"), k % 40 < 20) << k;
        if (k > 1) {
            // The background is laid on the first frame only and has to stay up by itself
            // afterwards.
            EXPECT_EQ(count(RT_OP_PUTBG), 0u) << k;
        }
    }
    // Holding does nothing; the release is the tap, wherever it lands.
    for (int i = 0; i < 10; i++) {
        frame(1, 239, 319);
    }
    EXPECT_EQ(g_scene, SCENE_RANKING);
    frame(0, 3, 3);
    EXPECT_EQ(effects(), std::vector<int32_t>{15});
    EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
    EXPECT_EQ(g_ranking_touch.pressed | g_ranking_touch.x | g_ranking_touch.y, 0);
}

TEST_F(RankingTest, ResultScreenWithQuickRetryLeadsToRetryReady) {
    RankEntry rows[2] = {{"01-JAN-2026", 4, 300}, {"01-JAN-2026", 2, 200}};
    load_ranking(rows, 2);
    // Set after load_ranking, because its restart resets the module state. Score 200 then picks
    // out row 1.
    g_config.quick_retry = 1;
    g_score = 200;
    g_level = 3;
    enter(SCENE_RESULT);
    frame();
    EXPECT_TRUE(has_call(RT_OP_CLEAR, {5}));
    EXPECT_TRUE(highlights_row(1));
    EXPECT_TRUE(shows_text(64, 303, "TOUCH TO RETRY"));
    EXPECT_FALSE(shows_text(60, 303, "TOUCH TO RETURN"));
    for (int32_t k = 2; k <= 45; k++) {
        frame();
        EXPECT_EQ(count(RT_OP_CLEAR), 0u) << k;
        EXPECT_EQ(shows_text(64, 303, "TOUCH TO RETRY"), k % 40 < 20) << k;
    }
    frame(1, 50, 50);
    frame(0, 0, 0);
    EXPECT_EQ(effects(), std::vector<int32_t>{18});
    EXPECT_EQ(count(RT_OP_RANDS), 1u);
    EXPECT_EQ(g_level, 0);
    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_scene, SCENE_RETRY_READY);
    // The prompt shows on the tap frame, the counter being back at 0.
    EXPECT_TRUE(shows_text(64, 303, "TOUCH TO RETRY"));
    // The tap does not carry over into the retry screen.
    EXPECT_EQ(run_until_leaves(SCENE_RETRY_READY, 100), 32);
}

TEST_F(RankingTest, ResultScreenWithoutQuickRetryReturnsToTheAttractSequence) {
    g_config.quick_retry = 0;
    g_score = 0;
    enter(SCENE_RESULT);
    frame();
    EXPECT_TRUE(shows_text(60, 303, "TOUCH TO RETURN"));
    EXPECT_FALSE(shows_text(64, 303, "TOUCH TO RETRY"));
    EXPECT_EQ(highlight_count(), 0);
    for (int32_t k = 2; k <= 25; k++) {
        frame();
        EXPECT_EQ(shows_text(60, 303, "TOUCH TO RETURN"), k % 40 < 20) << k;
    }
    tap(200, 10);
    EXPECT_TRUE(effects().empty());
    // The battle is reset on this way out too, though no effect is played.
    EXPECT_EQ(count(RT_OP_RANDS), 1u);
    EXPECT_EQ(g_scene, SCENE_ATTRACT_START);
    frame();
    EXPECT_EQ(g_attract, 1);
    EXPECT_EQ(g_scene, SCENE_LOGO);
}
