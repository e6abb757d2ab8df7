// The built-in palette: fading ramps, and text colours that read on every background they meet.
#include <gtest/gtest.h>
#include <set>
#include "tests/assets/asset_fixture.h"

TEST(BuiltinPalette, ParticleRampsFadeFromBrightToDark) {
    for (int32_t ramp : {0, 1, 3, 4, 6}) {
        for (int32_t i = 16 * ramp + 1; i < 16 * ramp + 16; i++)
            EXPECT_GT(luminance(kBuiltinPalette, i), luminance(kBuiltinPalette, i - 1))
                << "ramp " << ramp << ": entry " << i << " should be brighter than " << i - 1;
    }
}

TEST(BuiltinPalette, SkyBandsAndButtonBarsAreGradients) {
    // Entries used as a run of distinct bands must each differ from their neighbour.
    struct Run {
        int32_t first, last;
        const char *what;
    };
    for (const Run &run : {Run{1, 6, "sky bands"}, Run{7, 15, "idle bars"}, Run{55, 63, "lit bars"}}) {
        for (int32_t i = run.first + 1; i <= run.last; i++) {
            const uint8_t *a = kBuiltinPalette + 3 * (i - 1), *b = kBuiltinPalette + 3 * i;
            EXPECT_FALSE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) << run.what << " " << i;
        }
    }
}

TEST(BuiltinPalette, LogoHighlightIsWhite) {
    EXPECT_EQ(kBuiltinPalette[255 * 3 + 0], 255);
    EXPECT_EQ(kBuiltinPalette[255 * 3 + 1], 255);
    EXPECT_EQ(kBuiltinPalette[255 * 3 + 2], 255);
}

TEST(BuiltinPalette, TextReadsOnEveryBackgroundItIsDrawnOn) {
    std::set<uint8_t> font;
    for (int32_t v = 0; v < 24; v++)
        for (int32_t u = 0; u < 256; u++)
            if (uint8_t p = sheet_pixel(0, u, v))
                font.insert(p);
    ASSERT_FALSE(font.empty());
    std::set<int32_t> backgrounds = {5, 6, 16, 72, 120};
    for (int32_t i = 7; i <= 15; i++)
        backgrounds.insert(i);
    for (int32_t i = 55; i <= 63; i++)
        backgrounds.insert(i);
    for (const char *name : {"background pattern", "open sea", "wipe 31"}) {
        const SheetRegion &r = region_named(name);
        for (int32_t y = 0; y < r.h; y++)
            for (int32_t x = 0; x < r.w; x++)
                backgrounds.insert(sheet_pixel(r.bank, r.u + x, r.v + y));
    }
    backgrounds.erase(0);
    // The ink is the font's most used colour, the shadow its darkest. Text reads where the ink stands
    // out by itself, or where the shadow does and the ink stands well apart from the shadow.
    int32_t uses[256] = {};
    for (int32_t v = 0; v < 24; v++)
        for (int32_t u = 0; u < 256; u++)
            uses[sheet_pixel(0, u, v)]++;
    uint8_t ink = 0, shadow = 0;
    for (uint8_t c : font) {
        if (uses[c] > uses[ink] || ink == 0)
            ink = c;
        if (shadow == 0 || luminance(kBuiltinPalette, c) < luminance(kBuiltinPalette, shadow))
            shadow = c;
    }
    auto apart = [](int32_t a, int32_t b) {
        double d = luminance(kBuiltinPalette, a) - luminance(kBuiltinPalette, b);
        return d < 0 ? -d : d;
    };
    for (int32_t bg : backgrounds) {
        const bool reads = apart(ink, bg) >= 100 || (apart(shadow, bg) >= 100 && apart(ink, shadow) >= 150);
        EXPECT_TRUE(reads) << "text does not stand out on palette entry " << bg << " (ink " << apart(ink, bg)
                           << ", shadow " << apart(shadow, bg) << ")";
    }
}
