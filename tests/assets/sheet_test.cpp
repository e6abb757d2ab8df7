// The built-in sheets: every picture present, a readable font, wipes that cover step by step.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "tests/assets/asset_fixture.h"

TEST(BuiltinSheets, EveryPictureRegionHasPixels) {
    for (int32_t i = 0; i < kSheetRegionCount; i++) {
        const SheetRegion &r = kSheetRegions[i];
        EXPECT_GT(covered_pixels(r.bank, r.u, r.v, r.w, r.h), 0) << r.name;
    }
}

TEST(BuiltinSheets, OpaqueTilesHaveNoClearPixels) {
    // These are copied onto the background layer opaque: a clear pixel would show palette colour 0.
    for (const char *name : {"open sea", "sea floor upper", "sea floor lower", "background pattern"}) {
        const SheetRegion &r = region_named(name);
        ASSERT_GT(r.w, 0) << name;
        EXPECT_EQ(covered_pixels(r.bank, r.u, r.v, r.w, r.h), r.w * r.h) << name;
    }
}

std::vector<uint8_t> glyph(char c) {
    int32_t n = (static_cast<unsigned char>(c) - 32) % 128;
    std::vector<uint8_t> cell;
    for (int32_t y = 0; y < 8; y++)
        for (int32_t x = 0; x < 8; x++)
            cell.push_back(sheet_pixel(0, 8 * (n % 32) + x, 8 * (n / 32) + y));
    return cell;
}

TEST(BuiltinSheets, FontHasADistinctGlyphForEveryCapitalDigitAndSign) {
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.,:!=";
    std::set<std::vector<uint8_t>> seen;
    for (char c : chars) {
        std::vector<uint8_t> cell = glyph(c);
        int32_t ink = 0;
        for (uint8_t p : cell)
            ink += p != 0;
        EXPECT_GE(ink, 4) << "glyph '" << c << "' is (nearly) empty";
        EXPECT_TRUE(seen.insert(cell).second) << "glyph '" << c << "' repeats another";
    }
    for (uint8_t p : glyph(' '))
        EXPECT_EQ(p, 0) << "space must be clear";
}

TEST(BuiltinSheets, GlyphsLeaveAGapBeforeTheNextCharacter) {
    // Only the dark shadow may reach a cell's last column; ink there would run into the next character.
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.,:!=";
    uint8_t shadow = 0;
    for (char c : chars)
        for (uint8_t p : glyph(c))
            if (p && (!shadow || luminance(kBuiltinPalette, p) < luminance(kBuiltinPalette, shadow)))
                shadow = p;
    for (char c : chars) {
        std::vector<uint8_t> cell = glyph(c);
        for (int32_t y = 0; y < 8; y++) {
            const uint8_t p = cell[y * 8 + 7];
            EXPECT_TRUE(p == 0 || p == shadow) << "glyph '" << c << "' row " << y;
        }
    }
}

TEST(BuiltinSheets, WipeTilesCoverMoreAtEveryStep) {
    int32_t previous = -1;
    for (int32_t t = 0; t < 32; t++) {
        const SheetRegion &r = region_named(("wipe " + std::to_string(t)).c_str());
        const int32_t covered = covered_pixels(r.bank, r.u, r.v, r.w, r.h);
        EXPECT_GT(covered, previous) << "wipe tile " << t;
        previous = covered;
        if (t == 0) {
            EXPECT_LE(covered, 8) << "the first wipe tile should be almost clear";
        }
    }
    EXPECT_EQ(previous, 256) << "the last wipe tile should cover the screen";
}

TEST(BuiltinSheets, ExplosionFlaresThenFades) {
    std::vector<int32_t> area;
    std::vector<double> brightness;
    for (int32_t n = 0; n < 15; n++) {
        const SheetRegion &r = region_named(("explosion " + std::to_string(n)).c_str());
        area.push_back(covered_pixels(r.bank, r.u, r.v, r.w, r.h));
        double sum = 0;
        for (int32_t y = 0; y < r.h; y++)
            for (int32_t x = 0; x < r.w; x++)
                if (uint8_t p = sheet_pixel(r.bank, r.u + x, r.v + y))
                    sum += luminance(kBuiltinPalette, p);
        brightness.push_back(area.back() ? sum / area.back() : 0);
    }
    int32_t peak = 0;
    for (int32_t n = 0; n < 15; n++)
        if (area[n] > area[peak])
            peak = n;
    EXPECT_GT(peak, 1) << "the blast should grow after its flash";
    EXPECT_LT(peak, 13) << "the blast should thin out at its end";
    EXPECT_LT(area[14], area[peak] / 2);
    EXPECT_GT(brightness[0], brightness[14] + 60) << "the flash should be far brighter than the last smoke";
}
