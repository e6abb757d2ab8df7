// The two layers across frames, the shown frame, the palette and colour bytes.
#include <vector>
#include "tests/runtime/core_fixture.h"

namespace {

// Draws through the zol_ calls and checks what the two layers hold afterwards and what the
// composed frame shows. Background pixels last from frame to frame until they are overwritten or
// rt_reset zeroes them, while rt_begin_frame empties the sprite layer. The compose functions lay
// the drawn sprites over the background and give colour bytes, palette triples or words from a
// caller's table. The layers are state shared by the calls, so the place of rt_begin_frame or
// zol_clear among the draws decides what the checks see.
TEST_F(CoreTest, BackgroundKeepsItsPictureWhileSpritesEmptyEachFrame) {
    zol_boxfBG(0, 0, 9, 9, 33);
    zol_boxfSP(5, 5, 14, 14, 44);
    EXPECT_EQ(background(0, 0), 33);
    EXPECT_EQ(sprite(5, 5), 44);
    rt_begin_frame();
    EXPECT_EQ(background(0, 0), 33);
    EXPECT_EQ(background(9, 9), 33);
    EXPECT_TRUE(drawn_sprites().empty());
}

// Whatever draws on the sprite layer, on the screen or partly off it, is gone the next frame.
TEST_F(CoreTest, EveryWayOfDrawingASpriteIsEmptiedByTheNextFrame) {
    // The cases that lie wholly on the screen sit at row ends and row boundaries: putSP with
    // height 2 at y 7 covers rows 7 and 8, and the two pixels are the first of row 8 and the last
    // of row 15. Emptying that missed part of the touched area would leave one behind.
    const struct {
        const char *what;
        void (*draw)(void);
    } cases[] = {
        {"putSP", [] { zol_putSP(0, 0, 0, 48, 48, 200, -10); }},
        {"putSP wholly on the screen, across rows 7 and 8", [] { zol_putSP(0, 0, 0, 16, 2, 100, 7); }},
        {"putSPM wholly on the screen", [] { zol_putSPM(1, 8, 8, 8, 8, 30, 100, 9); }},
        {"pixelSP at both ends of rows 8 to 15",
         [] {
             zol_pixelSP(0, 8, 1);
             zol_pixelSP(239, 15, 2);
         }},
        {"putSPM", [] { zol_putSPM(1, 8, 8, 8, 8, -4, 316, 9); }},
        {"boxSP", [] { zol_boxSP(-20, 5, 300, 400, 3); }},
        {"boxfSP", [] { zol_boxfSP(230, 310, 100, 200, 4); }},
        {"lineSP", [] { zol_lineSP(239, 0, -50, 330, 5); }},
        {"pixelSP", [] { zol_pixelSP(239, 319, 6); }},
        {"circleSP", [] { zol_circleSP(10, 300, 40, 7); }},
        {"circleSP r 0", [] { zol_circleSP(0, 0, 0, 8); }},
    };
    for (const auto &c : cases) {
        c.draw();
        EXPECT_FALSE(drawn_sprites().empty()) << c.what << " drew nothing, so it tests nothing";
        rt_begin_frame();
        EXPECT_TRUE(drawn_sprites().empty()) << c.what;
    }
    for (const auto &c : cases) { // all in one frame
        c.draw();
    }
    rt_begin_frame();
    EXPECT_TRUE(drawn_sprites().empty());
}

TEST_F(CoreTest, ResetEmptiesBothLayers) {
    zol_clear(5);
    zol_pixelSP(1, 1, 2);
    rt_reset();
    EXPECT_EQ(background(1, 1), 0);
    EXPECT_EQ(sprite(1, 1), RT_SPRITE_EMPTY);
}

TEST_F(CoreTest, ShownFrameIsTheBackgroundUnderDrawnSprites) {
    zol_clear(5);
    zol_pixelSP(10, 10, 0); // colour 0 is drawn like any other
    zol_pixelSP(11, 10, 200);
    std::vector<uint8_t> shown(RT_SCREEN_W * RT_SCREEN_H);
    rt_compose(shown.data());
    EXPECT_EQ(shown[10 * RT_SCREEN_W + 10], 0);
    EXPECT_EQ(shown[10 * RT_SCREEN_W + 11], 200);
    EXPECT_EQ(shown[10 * RT_SCREEN_W + 12], 5);
    EXPECT_EQ(shown[0], 5);
}

TEST_F(CoreTest, ShownFrameInColoursUsesThePalette) {
    std::vector<uint8_t> palette(256 * 3);
    for (int32_t i = 0; i < 256; i++) {
        palette[3 * i] = static_cast<uint8_t>(i);
        palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        // The product wraps to a byte, so entry 63 holds 441 - 256 = 185.
        palette[3 * i + 2] = static_cast<uint8_t>(i * 7);
    }
    rt_set_palette(palette.data());
    rt_reset(); // the palette is wiring and stays
    zol_clear(16);
    zol_pixelSP(239, 319, 63);
    std::vector<uint8_t> rgb(RT_SCREEN_W * RT_SCREEN_H * 3);
    rt_compose_rgb(rgb.data());
    EXPECT_EQ(rgb[0], 16);
    EXPECT_EQ(rgb[1], 239);
    EXPECT_EQ(rgb[2], 112);
    const size_t last = rgb.size() - 3;
    EXPECT_EQ(rgb[last], 63);
    EXPECT_EQ(rgb[last + 1], 192);
    EXPECT_EQ(rgb[last + 2], static_cast<uint8_t>(63 * 7));
    // Reads the green byte of entry 100 back after the reset: 255 - 100 = 155.
    EXPECT_EQ(rt_palette()[3 * 100 + 1], 155);
}

TEST_F(CoreTest, ShownFrameThroughATableOfWordsTakesEachPixelsEntry) {
    std::vector<uint32_t> colours(256);
    for (uint32_t i = 0; i < 256; i++) {
        colours[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | (i ^ 0x5A);
    }
    zol_clear(16);
    zol_pixelSP(0, 0, 255);
    zol_pixelSP(239, 319, 0);
    zol_pixelSP(120, 200, 77);
    // No table entry equals 1, because their top byte is 0xFF, so an unwritten word can't pass for
    // a colour.
    std::vector<uint32_t> words(RT_SCREEN_W * RT_SCREEN_H, 1);
    rt_compose_colours(words.data(), colours.data());
    EXPECT_EQ(words[0], colours[255]);
    EXPECT_EQ(words[1], colours[16]);
    EXPECT_EQ(words[200 * RT_SCREEN_W + 120], colours[77]);
    EXPECT_EQ(words.back(), colours[0]);
    EXPECT_EQ(words[words.size() - 2], colours[16]);
}

TEST_F(CoreTest, ColoursAreTheLowByteOfTheArgument) {
    const struct {
        int32_t colour;
        int16_t index;
    } cases[] = {{0x134, 0x34}, {-1, 255}, {256, 0}, {INT32_MIN, 0}, {INT32_MAX, 255}, {-256 + 7, 7}};
    for (const auto &c : cases) {
        // Starts from an empty sprite layer, and the calls below draw at x 0 to 5 in turn, so a
        // failing x names the call at fault.
        rt_begin_frame();
        zol_pixelSP(0, 0, c.colour);
        zol_boxSP(1, 0, 1, 0, c.colour);
        zol_boxfSP(2, 0, 2, 0, c.colour);
        zol_lineSP(3, 0, 3, 0, c.colour);
        zol_circleSP(4, 0, 0, c.colour);
        zol_putSPM(0, 1, 0, 1, 1, 5, 0, c.colour);
        // The clear must come before the box, or it would overwrite (1, 1). In this order (0, 0)
        // checks zol_clear and (1, 1) checks zol_boxfBG.
        zol_clear(c.colour);
        zol_boxfBG(1, 1, 1, 1, c.colour);
        for (int32_t x = 0; x <= 5; x++) {
            EXPECT_EQ(sprite(x, 0), c.index) << c.colour << " op " << x;
        }
        EXPECT_EQ(background(0, 0), c.index);
        EXPECT_EQ(background(1, 1), c.index);
    }
}

} // namespace
