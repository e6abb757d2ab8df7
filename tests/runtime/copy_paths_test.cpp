// Every keyed-copy path the build and the processor have gives the plain loop's pixels, over random
// sheets, layers, rectangles and clips, and composes the same frame from them.
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <stdint.h>
#include <string>
#include <vector>
#include "game/host/zol.h"
#include "runtime/core/runtime.h"

namespace {

// Puts the same random drawing through each copy path and compares the pixels with those of the
// plain one. random_sheets and random_layers make the starting picture, random_copy and run make
// the calls, and layers_now and put_layers save and restore the layers so that every path starts
// from the same pixels. The second comparison leaves the layers alone and composes them into each
// output format instead. The chosen path is a setting of the whole runtime, so the fixture
// remembers it and puts it back.
constexpr size_t kLayer = static_cast<size_t>(RT_SCREEN_W) * RT_SCREEN_H;

// Numbers from the runtime's own sequence, the same on every platform.
int32_t below(int32_t n) { return zol_rand() % n; }
// Both ends are included: between(-40, 8) is -40 + below(49). hi must not be less than lo, as hi =
// lo - 1 would divide by zero.
int32_t between(int32_t lo, int32_t hi) { return lo + below(hi - lo + 1); }

// Sheets with runs of see-through pixels and runs of colour, so rows start and end both ways
// inside every vector step.
void random_sheets(void) {
    std::vector<uint8_t> sheet(RT_SHEET_SIZE * RT_SHEET_SIZE);
    for (int32_t bank = 0; bank < RT_SHEETS; bank++) {
        // No step here: the inner loop moves i on. A run is at least one pixel long, so the loop
        // always advances, and the last run is cut at the end of the sheet.
        for (size_t i = 0; i < sheet.size();) {
            const bool clear = below(3) == 0;
            for (int32_t run = between(1, 40); run > 0 && i < sheet.size(); run--, i++) {
                // Colours start at 1, so only the clear runs, about one in three, hold see-through
                // pixels.
                sheet[i] = clear ? 0 : static_cast<uint8_t>(between(1, 255));
            }
        }
        rt_set_sheet(bank, sheet.data());
    }
}

// Layers with something on every pixel, sprite pixels empty now and then.
void random_layers(void) {
    rt_begin_frame();
    for (int32_t i = 0; i < 200; i++) {
        const int32_t x = below(RT_SCREEN_W), y = below(RT_SCREEN_H);
        zol_boxfBG(x, y, x + below(120), y + below(120), below(256));
        // About three boxes in four also go to the sprite layer, and those are smaller, which
        // leaves gaps between sprites.
        if (below(4) != 0) {
            zol_boxfSP(x, y, x + below(60), y + below(60), below(256));
        }
    }
}

struct Layers {
    std::vector<uint8_t> background;
    std::vector<int16_t> sprites;
    bool operator==(const Layers &) const = default;
};

// Copies the pixels out, so a snapshot stays as it is while later calls draw over the runtime's
// layers.
Layers layers_now(void) {
    return {std::vector<uint8_t>(rt_background(), rt_background() + kLayer),
            std::vector<int16_t>(rt_sprites(), rt_sprites() + kLayer)};
}

// Restores both layers exactly: the background pixel by pixel, the sprite layer from empty.
void put_layers(const Layers &l) {
    // Empty sprite pixels are skipped below rather than written, so old sprites have to be cleared
    // first. The background needs no clearing, as each of its pixels is written.
    rt_begin_frame();
    for (int32_t y = 0; y < RT_SCREEN_H; y++) {
        for (int32_t x = 0; x < RT_SCREEN_W; x++) {
            const size_t i = static_cast<size_t>(y) * RT_SCREEN_W + x;
            zol_boxfBG(x, y, x, y, l.background[i]);
            if (l.sprites[i] != RT_SPRITE_EMPTY) {
                zol_pixelSP(x, y, l.sprites[i]);
            }
        }
    }
}

// Widths around every step size (8, 16, 32, 64) and anything up to past the sheet; places that cut
// the rectangle at each edge of the screen and of the sheet.
struct Copy {
    // op chooses the call in run, and m is passed on only for op 1.
    int32_t op, bank, u, v, w, h, x, y, m;
};

Copy random_copy(void) {
    static const int32_t kEdgeWidths[] = {1, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 47, 48, 49, 63, 64, 65, 96, 97};
    Copy c;
    c.op = below(3);
    c.bank = below(2);
    c.w = below(2) ? kEdgeWidths[below(static_cast<int32_t>(std::size(kEdgeWidths)))] : between(1, 300);
    c.h = between(1, 60);
    c.u = between(-40, RT_SHEET_SIZE + 8);
    c.v = between(-40, RT_SHEET_SIZE + 8);
    // The ranges begin before the edge and end past it, so copies are cut on either side or miss
    // entirely. With x = -60 and w = 64, only columns 0 to 3 land on the screen.
    c.x = between(-60, RT_SCREEN_W + 8);
    c.y = between(-60, RT_SCREEN_H + 8);
    // Half of the range lies above 255, so values that do not fit in a byte are tried too.
    c.m = below(512);
    return c;
}

void run(const Copy &c) {
    switch (c.op) {
    case 0: zol_putSP(c.bank, c.u, c.v, c.w, c.h, c.x, c.y); break;
    case 1: zol_putSPM(c.bank, c.u, c.v, c.w, c.h, c.x, c.y, c.m); break;
    default: zol_putBG2(c.bank, c.u, c.v, c.w, c.h, c.x, c.y); break;
    }
}

std::string describe(const Copy &c) {
    // In the order of op, so it has to change together with the cases in run.
    static const char *const kNames[] = {"zol_putSP", "zol_putSPM", "zol_putBG2"};
    return std::string(kNames[c.op]) + "(" + std::to_string(c.bank) + "," + std::to_string(c.u) + "," +
           std::to_string(c.v) + "," + std::to_string(c.w) + "," + std::to_string(c.h) + "," + std::to_string(c.x) +
           "," + std::to_string(c.y) + (c.op == 1 ? "," + std::to_string(c.m) : "") + ")";
}

class CopyPaths : public ::testing::Test {
protected:
    void SetUp() override {
        rt_reset();
        // Remembered before a test changes it, so that TearDown can leave the next test the same
        // path.
        kept_ = rt_copy_path();
    }
    void TearDown() override { rt_set_copy_path(kept_); }
    RtCopyPath kept_ = RT_COPY_PLAIN;
};

// Leaves out the plain loop, since the others are measured against it. It walks the enum by
// number, so the paths must stay consecutive between RT_COPY_PLAIN and RT_COPY_PATH_COUNT. An
// empty result makes the comparing tests skip.
std::vector<RtCopyPath> vector_paths(void) {
    std::vector<RtCopyPath> paths;
    for (int32_t p = RT_COPY_PLAIN + 1; p < RT_COPY_PATH_COUNT; p++) {
        if (rt_copy_path_supported(static_cast<RtCopyPath>(p))) {
            paths.push_back(static_cast<RtCopyPath>(p));
        }
    }
    return paths;
}

TEST_F(CopyPaths, EveryPathGivesThePlainLoopsPixels) {
    const std::vector<RtCopyPath> paths = vector_paths();
    if (paths.empty()) {
        GTEST_SKIP() << "this build or processor has no vector copy path";
    }
    zol_rands();
    for (int32_t round = 0; round < 6; round++) {
        random_sheets();
        random_layers();
        const Layers start = layers_now();
        // The whole list is drawn up before any path runs, so that each path gets the same sixty
        // calls.
        std::vector<Copy> copies(60);
        for (Copy &c : copies) {
            c = random_copy();
        }
        ASSERT_TRUE(rt_set_copy_path(RT_COPY_PLAIN));
        for (const Copy &c : copies) {
            run(c);
        }
        const Layers plain = layers_now();
        ASSERT_FALSE(plain == start) << "the copies drew nothing, so they compare nothing";
        for (RtCopyPath path : paths) {
            put_layers(start);
            // Checks the restoring itself, so that a difference found later can only come from the
            // copies.
            ASSERT_TRUE(layers_now() == start);
            // Were a refusal ignored, the path set before would stay in use and the test would
            // compare the wrong one.
            ASSERT_TRUE(rt_set_copy_path(path));
            for (const Copy &c : copies) {
                run(c);
            }
            const Layers got = layers_now();
            // Any of the sixty calls may have drawn the differing pixel, so the message lists them
            // all in order.
            std::string list;
            for (const Copy &c : copies) {
                list += " " + describe(c);
            }
            for (size_t i = 0; i < kLayer; i++) {
                ASSERT_EQ(got.sprites[i], plain.sprites[i])
                    << rt_copy_path_name(path) << ", round " << round << ", sprite pixel " << i % RT_SCREEN_W << ","
                    << i / RT_SCREEN_W << " after" << list;
                ASSERT_EQ(got.background[i], plain.background[i])
                    << rt_copy_path_name(path) << ", round " << round << ", background pixel " << i % RT_SCREEN_W << ","
                    << i / RT_SCREEN_W << " after" << list;
            }
        }
    }
}

// The frame in every format, as one byte string, for comparing paths.
std::vector<uint8_t> composed(void) {
    // One byte per pixel for the indices, then three for rgb, then four for the colour words: 8 *
    // kLayer in all.
    std::vector<uint8_t> all(kLayer * (1 + 3 + 4));
    std::vector<uint32_t> words(kLayer), colours(256);
    for (uint32_t i = 0; i < 256; i++) {
        // The multiplier is odd, so the 256 products stay different modulo 2^32 and a wrong index
        // always shows as a wrong colour.
        colours[i] = 0x9E3779B9u * (i + 1);
    }
    rt_compose(all.data());
    rt_compose_rgb(all.data() + kLayer);
    rt_compose_colours(words.data(), colours.data());
    // The words are composed in a vector of their own type and then copied as bytes, so the byte
    // buffer is never written through a word pointer.
    std::memcpy(all.data() + 4 * kLayer, words.data(), words.size() * sizeof(uint32_t));
    return all;
}

TEST_F(CopyPaths, EveryPathComposesThePlainLoopsFrame) {
    const std::vector<RtCopyPath> paths = vector_paths();
    if (paths.empty()) {
        GTEST_SKIP() << "this build or processor has no vector copy path";
    }
    zol_rands();
    std::vector<uint8_t> palette(256 * 3);
    for (uint8_t &b : palette) {
        b = static_cast<uint8_t>(below(256));
    }
    rt_set_palette(palette.data());
    for (int32_t round = 0; round < 4; round++) {
        random_sheets();
        random_layers();
        // Drawn once a round, before the path is switched, so each path composes the same layers.
        for (int32_t i = 0; i < 40; i++) {
            run(random_copy());
        }
        zol_pixelSP(RT_SCREEN_W - 1, RT_SCREEN_H - 1, round % 2 ? 255 : 0); // the palette's two ends, last
        ASSERT_TRUE(rt_set_copy_path(RT_COPY_PLAIN));
        const std::vector<uint8_t> plain = composed();
        for (RtCopyPath path : paths) {
            ASSERT_TRUE(rt_set_copy_path(path));
            const std::vector<uint8_t> got = composed();
            for (size_t i = 0; i < plain.size(); i++) {
                // Turns a byte's place back into its format and pixel. Byte kLayer + 7 is in the
                // rgb part, pixel 7 / 3 = 2; byte 4 * kLayer + 9 is in the words, pixel 9 / 4 = 2.
                const size_t part = i < kLayer ? 0 : i < 4 * kLayer ? 1 : 2;
                const size_t pixel = part == 0 ? i : part == 1 ? (i - kLayer) / 3 : (i - 4 * kLayer) / 4;
                ASSERT_EQ(got[i], plain[i]) << rt_copy_path_name(path) << ", round " << round << ", "
                                            << (part == 0   ? "indices"
                                                : part == 1 ? "rgb"
                                                            : "colour words")
                                            << " at pixel " << pixel % RT_SCREEN_W << "," << pixel / RT_SCREEN_W;
            }
        }
    }
}

TEST_F(CopyPaths, InUseIsTheFastestSupportedAndAnUnsupportedOneIsRefused) {
    // The tests above change the path, but TearDown puts it back, so this is still the one in use
    // before them.
    const RtCopyPath in_use = rt_copy_path();
    EXPECT_TRUE(rt_copy_path_supported(in_use));
    EXPECT_TRUE(rt_copy_path_supported(RT_COPY_PLAIN));
    // Takes the enum to run from slowest to fastest: if a path numbered above the current one were
    // supported, that one should have been chosen.
    for (int32_t p = in_use + 1; p < RT_COPY_PATH_COUNT; p++) {
        EXPECT_FALSE(rt_copy_path_supported(static_cast<RtCopyPath>(p)))
            << rt_copy_path_name(static_cast<RtCopyPath>(p));
        EXPECT_EQ(rt_set_copy_path(static_cast<RtCopyPath>(p)), 0);
        EXPECT_EQ(rt_copy_path(), in_use);
    }
    // One past the last path, so a number outside the enum must be refused as well.
    EXPECT_EQ(rt_set_copy_path(RT_COPY_PATH_COUNT), 0);
    EXPECT_EQ(rt_copy_path(), in_use);
#if defined(__x86_64__)
    EXPECT_TRUE(rt_copy_path_supported(RT_COPY_SSE2)); // every x86-64 processor has it
#endif
#if defined(__wasm_simd128__)
    EXPECT_TRUE(rt_copy_path_supported(RT_COPY_WASM_SIMD));
#endif
}

} // namespace
