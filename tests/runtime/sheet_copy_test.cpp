// Copies from the sheets: clipping to screen and sheet, transparency, mask colour.
#include <cctype>
#include <string>
#include <tuple>
#include "tests/runtime/core_fixture.h"

namespace {

struct Rect {
    const char *what;
    int32_t bank, u, v, w, h, x, y;
};

// Edges of the screen and of the sheet, and coordinates as far off as they go.
const Rect kRects[] = {
    {"inside", 0, 8, 16, 24, 16, 100, 150},
    {"left edge", 0, 0, 0, 16, 16, -5, 40},
    {"right edge", 1, 0, 0, 16, 16, 230, 40},
    {"top edge", 0, 40, 40, 16, 16, 50, -9},
    {"bottom edge", 1, 40, 40, 16, 16, 50, 312},
    {"all four screen edges", 0, 0, 0, 256, 256, -8, -8},
    {"past the sheet's right and bottom", 0, 250, 250, 16, 16, 10, 10},
    {"before the sheet's left and top", 1, -6, -3, 16, 16, 10, 10},
    {"one pixel at the far corner", 0, 255, 255, 1, 1, 239, 319},
    {"just off the screen, right", 0, 0, 0, 16, 16, 240, 10},
    {"just off the screen, bottom", 0, 0, 0, 16, 16, 10, 320},
    {"just off the sheet", 0, 256, 0, 16, 16, 10, 10},
    {"huge size from the origin", 1, 0, 0, INT32_MAX, INT32_MAX, 0, 0},
    {"huge negative place, huge size", 0, 0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
    {"huge sheet offset", 0, INT32_MIN, INT32_MAX, 16, 16, 10, 10},
    {"huge offsets that cancel", 0, INT32_MAX, 0, INT32_MAX, 8, INT32_MIN, 0},
    {"everything extreme", 1, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    {"zero width", 0, 0, 0, 0, 16, 10, 10},
    {"negative width", 0, 0, 0, -16, 16, 10, 10},
    {"negative height", 0, 0, 0, 16, INT32_MIN, 10, 10},
    {"bank 2", 2, 0, 0, 16, 16, 10, 10},
    {"bank -1", -1, 0, 0, 16, 16, 10, 10},
};

// The sheet pixel that a copy puts at screen (X, Y), or -1 for none: the
// rectangle covers offset (i, j) = (X - x, Y - y) when it lies inside both the
// rectangle and the sheet.
int32_t source_at(const Rect &r, int32_t X, int32_t Y) {
    if (r.bank != 0 && r.bank != 1) {
        return -1;
    }
    const int64_t i = int64_t{X} - r.x;
    const int64_t j = int64_t{Y} - r.y;
    const int64_t u = r.u + i;
    const int64_t v = r.v + j;
    if (i < 0 || j < 0 || i >= r.w || j >= r.h || u < 0 || v < 0 || u >= RT_SHEET_SIZE || v >= RT_SHEET_SIZE) {
        return -1;
    }
    return sheet_pixel(r.bank, u, v);
}

constexpr int16_t kUnder = 77; // sprite pixels already there
constexpr uint8_t kBackground = 99;

// One copy operation and the rule for what it leaves on each layer.
struct CopyOp {
    const char *name;
    void (*copy)(const Rect &r);
    bool onto_background; // else onto the sprite layer
    bool keyed;           // sheet index 0 leaves the layer as it was
    int32_t mask;         // every copied pixel in this colour; -1 for the sheet's own
};

const CopyOp kOps[] = {
    {"zol_putSP", [](const Rect &r) { zol_putSP(r.bank, r.u, r.v, r.w, r.h, r.x, r.y); }, false, true, -1},
    // The low byte of the mask names the colour: 0x1FF paints 255.
    {"zol_putSPM", [](const Rect &r) { zol_putSPM(r.bank, r.u, r.v, r.w, r.h, r.x, r.y, 0x1FF); }, false, true, 255},
    {"zol_putBG", [](const Rect &r) { zol_putBG(r.bank, r.u, r.v, r.w, r.h, r.x, r.y); }, true, false, -1},
    {"zol_putBG2", [](const Rect &r) { zol_putBG2(r.bank, r.u, r.v, r.w, r.h, r.x, r.y); }, true, true, -1},
};

// The value a layer holds after the copy at a pixel whose sheet source is src (-1 for none).
int32_t after_copy(const CopyOp &op, int32_t src, int32_t before) {
    if (src < 0 || (op.keyed && src == 0)) {
        return before;
    }
    return op.mask >= 0 ? op.mask : src;
}

class SheetCopy : public CoreTest, public ::testing::WithParamInterface<std::tuple<CopyOp, Rect>> {};

// Each operation over each rectangle writes its own layer by its rule and leaves the other alone.
TEST_P(SheetCopy, LandsByItsRuleAndOnlyOnItsLayer) {
    const auto &[op, r] = GetParam();
    zol_boxfSP(0, 0, RT_SCREEN_W - 1, RT_SCREEN_H - 1, kUnder);
    zol_boxfBG(0, 0, RT_SCREEN_W - 1, RT_SCREEN_H - 1, kBackground);
    op.copy(r);
    for (int32_t y = 0; y < RT_SCREEN_H; y++) {
        for (int32_t x = 0; x < RT_SCREEN_W; x++) {
            const int32_t src = source_at(r, x, y);
            const int32_t want_sprite = op.onto_background ? kUnder : after_copy(op, src, kUnder);
            const int32_t want_background = op.onto_background ? after_copy(op, src, kBackground) : kBackground;
            ASSERT_EQ(sprite(x, y), want_sprite) << op.name << ", " << r.what << " at " << x << "," << y;
            ASSERT_EQ(background(x, y), want_background) << op.name << ", " << r.what << " at " << x << "," << y;
        }
    }
}

// How gtest shows a case in a message or a test list.
void PrintTo(const CopyOp &op, std::ostream *os) { *os << op.name; }
void PrintTo(const Rect &r, std::ostream *os) { *os << r.what; }

// "putSP_left_edge": the operation and the rectangle's description.
std::string case_name(const ::testing::TestParamInfo<SheetCopy::ParamType> &info) {
    const auto &[op, r] = info.param;
    std::string name = std::string(op.name + 4) + "_" + r.what;
    for (char &c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(OpsAndRects, SheetCopy,
                         ::testing::Combine(::testing::ValuesIn(kOps), ::testing::ValuesIn(kRects)), case_name);

// The reference above must itself see the transparent pixels and the edges.
TEST_F(CoreTest, CopyCasesCoverTransparentAndOpaquePixels) {
    const Rect inside = kRects[0];
    int32_t clear = 0, solid = 0;
    for (int32_t y = 0; y < RT_SCREEN_H; y++) {
        for (int32_t x = 0; x < RT_SCREEN_W; x++) {
            const int32_t src = source_at(inside, x, y);
            clear += src == 0;
            solid += src > 0;
        }
    }
    EXPECT_EQ(clear + solid, 24 * 16);
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
}

TEST_F(CoreTest, FontCellLandsWhereTheTextDrawsIt) {
    zol_putSP(0, 8, 16, 8, 8, 100, 200);
    for (int32_t j = 0; j < 8; j++) {
        for (int32_t i = 0; i < 8; i++) {
            const uint8_t want = sheet_pixel(0, 8 + i, 16 + j);
            EXPECT_EQ(sprite(100 + i, 200 + j), want ? want : RT_SPRITE_EMPTY);
        }
    }
    EXPECT_EQ(sprite(99, 200), RT_SPRITE_EMPTY);
    EXPECT_EQ(sprite(108, 200), RT_SPRITE_EMPTY);
    EXPECT_EQ(sprite(100, 208), RT_SPRITE_EMPTY);
}

TEST_F(CoreTest, ChangedSheetShowsInTheNextCopy) {
    rt_sheet(1)[3 * RT_SHEET_SIZE + 2] = 42;
    zol_putBG(1, 2, 3, 1, 1, 0, 0);
    EXPECT_EQ(background(0, 0), 42);
    EXPECT_EQ(rt_sheet(2), nullptr);
    EXPECT_EQ(rt_sheet(-1), nullptr);
}

TEST_F(CoreTest, SheetsSurviveReset) {
    rt_reset();
    zol_putBG(0, 1, 0, 1, 1, 0, 0);
    EXPECT_EQ(background(0, 0), sheet_pixel(0, 1, 0));
}

} // namespace
