// Copies from the sheets: clipping to screen and sheet, transparency, mask colour.
#include <cctype>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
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

// Sheet bank as it is now, with the pixel at (u, v) set to c.
void set_sheet_pixel(int32_t bank, int32_t u, int32_t v, uint8_t c) {
    std::vector<uint8_t> sheet(rt_sheet(bank), rt_sheet(bank) + RT_SHEET_SIZE * RT_SHEET_SIZE);
    sheet[v * RT_SHEET_SIZE + u] = c;
    rt_set_sheet(bank, sheet.data());
}

TEST_F(CoreTest, ChangedSheetShowsInTheNextCopy) {
    set_sheet_pixel(1, 2, 3, 42);
    zol_putBG(1, 2, 3, 1, 1, 0, 0);
    EXPECT_EQ(background(0, 0), 42);
    EXPECT_EQ(rt_sheet(2), nullptr);
    EXPECT_EQ(rt_sheet(-1), nullptr);
}

// Copies of rectangles drawn only in part, as an explosion's frames are: sheet 1 see-through but
// for the boxes given (u0, v0, u1, v1 inclusive, in the rectangle's own offsets), copied at (x, y).
struct Box {
    int32_t u0, v0, u1, v1;
};
struct PartlyDrawn {
    const char *what;
    int32_t w, h;
    std::vector<Box> drawn;
    int32_t x, y;
};

const PartlyDrawn kPartlyDrawn[] = {
    {"round middle of an explosion", 48, 48, {{11, 11, 36, 36}}, 100, 150},
    {"middle 33 columns wide", 48, 48, {{5, 2, 37, 40}}, 100, 150},
    {"one pixel at the first corner", 48, 48, {{0, 0, 0, 0}}, 100, 150},
    {"one pixel at the last corner", 48, 48, {{47, 47, 47, 47}}, 100, 150},
    {"wholly see-through", 48, 48, {}, 100, 150},
    {"see-through rows between drawn ones", 48, 48, {{2, 2, 20, 5}, {30, 40, 44, 44}}, 100, 150},
    {"narrow drawn part of an odd width", 40, 20, {{3, 4, 10, 9}}, 7, 33},
    {"drawn at the right, narrowed from the left", 64, 24, {{50, 1, 60, 22}}, 0, 0},
    {"at the screen's last pixels", 48, 48, {{11, 11, 47, 47}}, RT_SCREEN_W - 48, RT_SCREEN_H - 48},
    {"cut by the screen's right edge", 48, 48, {{11, 11, 36, 36}}, RT_SCREEN_W - 20, 10},
};

void PrintTo(const PartlyDrawn &c, std::ostream *os) { *os << c.what; }

class PartlyDrawnCopy : public CoreTest, public ::testing::WithParamInterface<PartlyDrawn> {
protected:
    static constexpr int32_t kU = 16, kV = 40; // where the rectangle lies on the sheet
    void SetUp() override {
        CoreTest::SetUp();
        std::vector<uint8_t> sheet(RT_SHEET_SIZE * RT_SHEET_SIZE, 0);
        for (const Box &b : GetParam().drawn) {
            for (int32_t v = b.v0; v <= b.v1; v++) {
                for (int32_t u = b.u0; u <= b.u1; u++) {
                    sheet[(kV + v) * RT_SHEET_SIZE + kU + u] = static_cast<uint8_t>(1 + (u * 7 + v * 3) % 250);
                }
            }
        }
        rt_set_sheet(1, sheet.data());
        rt_copy_path(); // the kernels chosen, as after the first copy, so that copies take their quick way
    }
    // The sprite layer after the copy, by the keyed rule, over an empty layer.
    static void expect_by_rule(const PartlyDrawn &c, int32_t mask) {
        for (int32_t y = 0; y < RT_SCREEN_H; y++) {
            for (int32_t x = 0; x < RT_SCREEN_W; x++) {
                const int32_t i = x - c.x, j = y - c.y;
                const bool inside = i >= 0 && j >= 0 && i < c.w && j < c.h;
                const uint8_t src = inside ? rt_sheet(1)[(kV + j) * RT_SHEET_SIZE + kU + i] : 0;
                const int32_t want = src == 0 ? RT_SPRITE_EMPTY : mask >= 0 ? mask : src;
                ASSERT_EQ(sprite(x, y), want) << c.what << " at " << x << "," << y;
            }
        }
    }
};

// Every path lands the drawn part by the rule, and the next frame empties all of it.
TEST_P(PartlyDrawnCopy, LandsByTheRuleAndIsEmptiedNextFrame) {
    const PartlyDrawn &c = GetParam();
    const RtCopyPath kept = rt_copy_path();
    for (int32_t p = RT_COPY_PLAIN; p < RT_COPY_PATH_COUNT; p++) {
        if (!rt_set_copy_path(static_cast<RtCopyPath>(p))) {
            continue;
        }
        for (int32_t mask : {-1, 77}) {
            rt_begin_frame();
            if (mask < 0) {
                zol_putSP(1, kU, kV, c.w, c.h, c.x, c.y);
            } else {
                zol_putSPM(1, kU, kV, c.w, c.h, c.x, c.y, mask);
            }
            expect_by_rule(c, mask);
            rt_begin_frame();
            EXPECT_TRUE(drawn_sprites().empty()) << c.what << " on " << rt_copy_path_name(static_cast<RtCopyPath>(p));
        }
    }
    rt_set_copy_path(kept);
}

// A rectangle copied before its sheet changed is copied by the new sheet: what it knew of where
// its drawn pixels lie is forgotten.
TEST_P(PartlyDrawnCopy, ChangedSheetShowsInTheSameRectangle) {
    const PartlyDrawn &c = GetParam();
    rt_begin_frame();
    zol_putSP(1, kU, kV, c.w, c.h, c.x, c.y);
    for (const auto &[u, v] : {std::pair{0, 0}, std::pair{c.w - 1, c.h - 1}, std::pair{c.w / 2, 1}}) {
        set_sheet_pixel(1, kU + u, kV + v, 201);
    }
    rt_begin_frame();
    zol_putSP(1, kU, kV, c.w, c.h, c.x, c.y);
    expect_by_rule(c, -1);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, PartlyDrawnCopy, ::testing::ValuesIn(kPartlyDrawn),
                         [](const ::testing::TestParamInfo<PartlyDrawn> &info) {
                             std::string name = info.param.what;
                             for (char &ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST_F(CoreTest, SheetsSurviveReset) {
    rt_reset();
    zol_putBG(0, 1, 0, 1, 1, 0, 0);
    EXPECT_EQ(background(0, 0), sheet_pixel(0, 1, 0));
}

} // namespace
