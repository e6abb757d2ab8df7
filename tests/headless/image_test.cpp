// The picture writers, read back with the same libraries: pixels, frames, delays and palettes.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "runtime/image/image.h"
#include "tests/support/gif_playback.h"
#include "tests/support/scratch_dir.h"

namespace {

class Images : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const char *name) const { return dir_ + "/" + name; }
    ScratchDir scratch_{"talven-image"};
    std::string dir_ = scratch_.path();
};

std::vector<uint8_t> test_palette(int shift) {
    std::vector<uint8_t> p(IMAGE_PALETTE_BYTES);
    for (int i = 0; i < 256; i++) {
        p[i * 3] = (uint8_t)(i + shift);
        p[i * 3 + 1] = (uint8_t)(255 - i);
        p[i * 3 + 2] = (uint8_t)(i * 7);
    }
    return p;
}

std::vector<uint8_t> as_rgb(const std::vector<uint8_t> &indices, const std::vector<uint8_t> &palette) {
    std::vector<uint8_t> rgb;
    for (uint8_t i : indices)
        rgb.insert(rgb.end(), &palette[i * 3], &palette[i * 3 + 3]);
    return rgb;
}

TEST_F(Images, PngHoldsThePixelsExactly) {
    const int w = 7, h = 5;
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = (uint8_t)(i * 37 + 11);
    char msg[256];
    ASSERT_EQ(image_write_png(path("a.png").c_str(), rgb.data(), w, h, msg, sizeof msg), 1) << msg;

    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path("a.png").c_str()));
    EXPECT_EQ(img.width, (unsigned)w);
    EXPECT_EQ(img.height, (unsigned)h);
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, rgb);
}

TEST_F(Images, WritersReportWhatWentWrong) {
    uint8_t rgb[12] = {};
    char msg[256] = "";
    EXPECT_EQ(image_write_png(path("no/such/dir.png").c_str(), rgb, 2, 2, msg, sizeof msg), 0);
    EXPECT_NE(strstr(msg, "no/such/dir.png"), nullptr) << msg;
    EXPECT_EQ(image_write_png(path("z.png").c_str(), rgb, 0, 2, msg, sizeof msg), 0);
    EXPECT_EQ(image_write_png(path("z.png").c_str(), rgb, 2, 2, nullptr, 0), 1) << "msg may be null";
    std::vector<uint8_t> pal = test_palette(0);
    msg[0] = 0;
    EXPECT_EQ(image_gif_open(path("no/such/dir.gif").c_str(), 4, 4, pal.data(), msg, sizeof msg), nullptr);
    EXPECT_NE(strstr(msg, "no/such/dir.gif"), nullptr) << msg;
    EXPECT_EQ(image_gif_open(path("z.gif").c_str(), -4, 4, pal.data(), msg, sizeof msg), nullptr);
}

// Frames that all differ, recorded in full: the images are frames 0, 2, 4, ... shown for 3, 3, 4
// hundredths over and over, 30 a second at the game's speed; an odd count ends on its last kept
// frame alone, for the rest of the frames' time.
TEST_F(Images, GifKeepsEverySecondFrameForThreeThreeFourHundredths) {
    const struct Case {
        int frames;
        std::vector<int> delays;
    } cases[] = {
        {1, {1}},
        {2, {3}},
        {3, {3, 2}},
        {6, {3, 3, 4}},
        {7, {3, 3, 4, 1}},
        {9, {3, 3, 4, 3, 2}},
        {11, {3, 3, 4, 3, 3, 2}},
        {12, {3, 3, 4, 3, 3, 4}},
        {60, {3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4, 3, 3, 4}},
    };
    const int w = 6, h = 4;
    std::vector<uint8_t> pal = test_palette(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        char msg[256];
        ImageGif *gif = image_gif_open(path("kept.gif").c_str(), w, h, pal.data(), msg, sizeof msg);
        ASSERT_NE(gif, nullptr) << msg;
        std::vector<std::vector<uint8_t>> frames_rgb, kept;
        for (int n = 0; n < c.frames; n++) {
            std::vector<uint8_t> frame(w * h, 9);
            frame[n % (w * h)] = (uint8_t)(100 + n); // a dot that moves and changes colour every frame
            ASSERT_EQ(image_gif_add_frame(gif, frame.data(), nullptr, msg, sizeof msg), 1) << msg;
            frames_rgb.push_back(as_rgb(frame, pal));
            if (n % 2 == 0)
                kept.push_back(frames_rgb.back());
        }
        ASSERT_EQ(image_gif_close(gif, msg, sizeof msg), 1) << msg;
        Shown shown = read_gif(path("kept.gif"));
        EXPECT_EQ(shown.rgb, kept) << "the images are frames 0, 2, 4, ...";
        EXPECT_EQ(shown.delays, c.delays);
        expect_plays_kept_frames(shown, frames_rgb);
    }
}

// Kept frames change, stand still, and switch palette, and frames between them do what is never
// shown: read back, each image is the kept frame it starts with, identical kept frames share one
// image, and the delays add up to the frames' time.
TEST_F(Images, GifMergesStillKeptFramesAndSkipsTheOnesBetween) {
    const int w = 16, h = 12;
    std::vector<uint8_t> pal = test_palette(0), other = test_palette(100);
    char msg[256];
    ImageGif *gif = image_gif_open(path("a.gif").c_str(), w, h, pal.data(), msg, sizeof msg);
    ASSERT_NE(gif, nullptr) << msg;
    std::vector<uint8_t> frame(w * h, 3);
    const struct Step {
        int x, y, index; // pixel set to index, x -1 for none
        bool other_palette;
    } steps[] = {
        {-1, 0, 0, false},   // 0: image 0
        {2, 3, 53, false},   // 1: not kept; kept from frame 2 on
        {-1, 0, 0, false},   // 2: image 1
        {-1, 0, 0, false},   // 3
        {-1, 0, 0, false},   // 4: still: image 1 goes on
        {15, 11, 53, false}, // 5: not kept, and undone before the next kept frame: never shown
        {15, 11, 3, false},  // 6: what frame 4 showed again: image 1 goes on
        {-1, 0, 0, true},    // 7: not kept: its palette waits for the next kept frame
        {0, 0, 53, true},    // 8: image 2, in the other palette
        {-1, 0, 0, true},    // 9
        {-1, 0, 0, true},    // 10: still: image 2 goes on
        {5, 5, 53, false},   // 11: not kept
        {-1, 0, 0, false},   // 12: image 3
        {-1, 0, 0, false},   // 13: the last: image 3 goes on to the frames' end
    };
    std::vector<std::vector<uint8_t>> frames_rgb;
    for (const Step &s : steps) {
        if (s.x >= 0)
            frame[s.y * w + s.x] = (uint8_t)s.index;
        const std::vector<uint8_t> &p = s.other_palette ? other : pal;
        ASSERT_EQ(image_gif_add_frame(gif, frame.data(), s.other_palette ? other.data() : nullptr, msg, sizeof msg), 1)
            << msg;
        frames_rgb.push_back(as_rgb(frame, p));
    }
    ASSERT_EQ(image_gif_close(gif, msg, sizeof msg), 1) << msg;

    Shown shown = read_gif(path("a.gif"));
    EXPECT_EQ(shown.width, w);
    EXPECT_EQ(shown.height, h);
    EXPECT_TRUE(shown.loops);
    const std::vector<std::vector<uint8_t>> expected = {frames_rgb[0], frames_rgb[2], frames_rgb[8], frames_rgb[12]};
    ASSERT_EQ(shown.rgb.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(shown.rgb[i], expected[i]) << "image " << i;
    EXPECT_NE(frames_rgb[5], frames_rgb[4]) << "frame 5 differs, and is not shown";
    EXPECT_EQ(frames_rgb[6], frames_rgb[4]);
    // Frames 2, 8, 12 and 14 (the end) start at 3, 13, 20 and 23 hundredths.
    EXPECT_EQ(shown.delays, (std::vector<int>{3, 10, 7, 3}));
    EXPECT_TRUE(shown.local_map[2]) << "the other palette's colours in a table of the image's own";
    expect_plays_kept_frames(shown, frames_rgb);
}

// Two corners change, so the image spans the frame: what lies between them is stored see-through,
// in an index the changed pixels do not use; a change that uses every index stores none so.
TEST_F(Images, GifStoresUnchangedPixelsSeeThroughInAFreeIndex) {
    const int w = 32, h = 16;
    std::vector<uint8_t> pal = test_palette(0), frame(w * h), all(w * h);
    for (int i = 0; i < w * h; i++) {
        frame[i] = (uint8_t)(1 + i % 7);   // indices 1 to 7 on show
        all[i] = (uint8_t)(255 - i % 256); // every index, twice over
    }
    std::vector<std::vector<uint8_t>> expected;
    char msg[256];
    ImageGif *gif = image_gif_open(path("d.gif").c_str(), w, h, pal.data(), msg, sizeof msg);
    ASSERT_NE(gif, nullptr) << msg;
    auto add_kept = [&](const std::vector<uint8_t> &f) { // a kept frame and the one after it
        for (int i = 0; i < 2; i++)
            ASSERT_EQ(image_gif_add_frame(gif, f.data(), nullptr, msg, sizeof msg), 1) << msg;
        expected.push_back(as_rgb(f, pal));
    };
    add_kept(frame);
    frame[0] = 0; // one corner takes index 0, so 0 cannot stand for "unchanged"
    frame[w * h - 1] = 200;
    add_kept(frame);
    add_kept(all);
    ASSERT_EQ(image_gif_close(gif, msg, sizeof msg), 1) << msg;

    Shown shown = read_gif(path("d.gif"));
    ASSERT_EQ(shown.rgb.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(shown.rgb[i], expected[i]) << "image " << i;
    EXPECT_EQ(shown.see_through, (std::vector<int>{0, w * h - 2, 0}));
}

// Pictures of the kinds a recording meets, each frame given with its palette (null for the file's):
// dots that move over a background whose palette has one colour at several indices, twice the
// size as captures are; changes in more colours than a small table of the image's own holds; noise
// in every index, which leaves no index free for see-through and fills the compression's table many
// times over; palette switches; still frames; a picture of one pixel. Played back, each shows every
// kept frame at its time.
TEST_F(Images, GifDecodedShowsEveryKeptFrameGiven) {
    std::vector<uint8_t> pal = test_palette(0), other = test_palette(100), twins(IMAGE_PALETTE_BYTES);
    for (int i = 0; i < 256; i++) // indices i and i + 128 share a colour
        memcpy(&twins[i * 3], &pal[(i % 128) * 3], 3);
    struct Case {
        const char *name;
        int w, h, frames;
        const std::vector<uint8_t> *file_palette;
        // Frame n into f (w * h indices), and its palette: null for the file's.
        const std::vector<uint8_t> *(*draw)(int n, int w, int h, std::vector<uint8_t> &f,
                                            const std::vector<uint8_t> &other);
    };
    const Case cases[] = {
        {"dots at twice the size",
         96,
         64,
         90,
         &twins,
         [](int n, int w, int h, std::vector<uint8_t> &f, const std::vector<uint8_t> &) {
             const std::vector<uint8_t> *none = nullptr;
             if (n % 7 == 3) // the frame before again: merged into it
                 return none;
             for (int y = 0; y < h; y++)
                 for (int x = 0; x < w; x++) // bands of sea, drawn now in one index, now in its twin
                     f[y * w + x] = (uint8_t)(10 + y / 8 + ((x / 2 + n) % 5 == 0 ? 128 : 0));
             for (int d = 0; d < 12; d++) {
                 const int x = (d * 37 + n * (d % 3 + 1)) % (w / 2), y = (d * 23 + n * (d % 2)) % (h / 2);
                 for (int k = 0; k < 4; k++)
                     f[(2 * y + k / 2) * w + 2 * x + k % 2] = (uint8_t)(40 + (d + n / 4) % 16);
             }
             return none;
         }},
        {"a hundred colours changing over a still picture",
         64,
         48,
         30,
         &pal,
         [](int n, int w, int h, std::vector<uint8_t> &f, const std::vector<uint8_t> &) {
             const std::vector<uint8_t> *none = nullptr;
             for (int i = 0; i < w * h; i++)
                 f[i] = (uint8_t)(150 + i % 50);
             for (int k = 0; k < 100; k++)
                 f[(k * 53 + n * 7) % (w * h)] = (uint8_t)(1 + (k + n) % 100);
             return none;
         }},
        {"noise in every index",
         128,
         96,
         6,
         &pal,
         [](int n, int w, int h, std::vector<uint8_t> &f, const std::vector<uint8_t> &) {
             const std::vector<uint8_t> *none = nullptr;
             uint32_t r = 12345u + (uint32_t)n * 7919u;
             for (int i = 0; i < w * h; i++) {
                 r = r * 1103515245u + 12345u;
                 f[i] = n % 2 == 1 && i % 3 != 0 ? f[i] : (uint8_t)(r >> 16);
             }
             return none;
         }},
        {"palette switches and still frames",
         40,
         30,
         24,
         &pal,
         [](int n, int w, int h, std::vector<uint8_t> &f, const std::vector<uint8_t> &other) {
             for (int i = 0; i < w * h; i++)
                 f[i] = (uint8_t)((i / 7 + (n / 3) * 5) % 200);
             return n / 6 % 2 == 1 ? &other : nullptr;
         }},
        {"one pixel",
         1,
         1,
         9,
         &pal,
         [](int n, int, int, std::vector<uint8_t> &f, const std::vector<uint8_t> &) {
             f[0] = (uint8_t)(n / 2 * 60);
             const std::vector<uint8_t> *none = nullptr;
             return none;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char msg[256];
        const std::string file = path("every.gif");
        ImageGif *gif = image_gif_open(file.c_str(), c.w, c.h, c.file_palette->data(), msg, sizeof msg);
        ASSERT_NE(gif, nullptr) << msg;
        std::vector<uint8_t> frame((size_t)c.w * c.h, 0);
        std::vector<std::vector<uint8_t>> frames_rgb;
        for (int n = 0; n < c.frames; n++) {
            const std::vector<uint8_t> *palette = c.draw(n, c.w, c.h, frame, other);
            ASSERT_EQ(image_gif_add_frame(gif, frame.data(), palette ? palette->data() : nullptr, msg, sizeof msg), 1)
                << msg;
            frames_rgb.push_back(as_rgb(frame, palette ? *palette : *c.file_palette));
        }
        ASSERT_EQ(image_gif_close(gif, msg, sizeof msg), 1) << msg;
        Shown shown = read_gif(file);
        EXPECT_EQ(shown.width, c.w);
        EXPECT_EQ(shown.height, c.h);
        expect_plays_kept_frames(shown, frames_rgb);
    }
}

TEST_F(Images, GifOfIdenticalFramesIsOneImageOfTheirWholeTime) {
    std::vector<uint8_t> pal = test_palette(0), frame(8 * 8, 1);
    ImageGif *gif = image_gif_open(path("b.gif").c_str(), 8, 8, pal.data(), nullptr, 0);
    ASSERT_NE(gif, nullptr);
    for (int i = 0; i < 60; i++)
        ASSERT_EQ(image_gif_add_frame(gif, frame.data(), nullptr, nullptr, 0), 1);
    ASSERT_EQ(image_gif_close(gif, nullptr, 0), 1);
    Shown shown = read_gif(path("b.gif"));
    ASSERT_EQ(shown.delays.size(), 1u);
    EXPECT_EQ(shown.delays[0], 100);
}

// A still picture longer than a frame's 16-bit delay (655.35 s) goes on in further images that
// change nothing, instead of a delay that wraps round to a few seconds.
TEST_F(Images, AStillPictureLongerThanOneDelayKeepsItsWholeTime) {
    std::vector<uint8_t> pal = test_palette(0), frame(8 * 8, 1);
    ImageGif *gif = image_gif_open(path("c.gif").c_str(), 8, 8, pal.data(), nullptr, 0);
    ASSERT_NE(gif, nullptr);
    const int32_t frames = 100000; // 27 minutes at 60 frames a second
    for (int32_t i = 0; i < frames; i++)
        ASSERT_EQ(image_gif_add_frame(gif, frame.data(), nullptr, nullptr, 0), 1);
    ASSERT_EQ(image_gif_close(gif, nullptr, 0), 1);
    Shown shown = read_gif(path("c.gif"));
    int32_t shown_total = 0;
    for (int32_t d : shown.delays) {
        EXPECT_LE(d, 65535);
        shown_total += d;
    }
    EXPECT_EQ(shown_total, 166666) << "100,000 frames / 60 s";
    EXPECT_EQ(shown.delays.size(), 3u); // two full delays and the rest
    for (size_t i = 0; i < shown.rgb.size(); i++)
        EXPECT_EQ(shown.rgb[i], shown.rgb[0]) << "the picture never changes, image " << i;
}

} // namespace
