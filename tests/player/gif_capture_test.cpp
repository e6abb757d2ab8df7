// F9 captures: names with the time, every second frame twice the size at the game's speed, the
// minute's limit, and a file that cannot be made.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>
#include "runtime/core/runtime.h"
#include "runtime/sdl/gif_capture.h"
#include "tests/support/gif_playback.h"
#include "tests/support/scratch_dir.h"

namespace {

// Feeds made-up frames to a capture and reads the finished GIF back to compare pictures and
// timing. The path is capture_start, then capture_frame for each frame, then either
// capture_finish, or capture_settle once the capture has stopped. Only after that is the file
// opened for reading. The fixture supplies the palette, the numbered frames and the doubled RGB
// picture each should turn into, so the expected images are computed independently of the encoder.
class GifCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        // Red alone makes all 256 colours distinct, so a wrong index cannot pass unnoticed. Blue
        // wraps in its byte: entry 37 gives 259, stored as 3.
        for (int i = 0; i < 256; ++i) {
            palette_[i * 3] = static_cast<uint8_t>(i);
            palette_[i * 3 + 1] = static_cast<uint8_t>(255 - i);
            palette_[i * 3 + 2] = static_cast<uint8_t>(i * 7);
        }
    }
    // Frame n: a band of colour n + 1 that moves down the screen.
    std::vector<uint8_t> frame(int32_t n) const {
        std::vector<uint8_t> f(static_cast<size_t>(RT_SCREEN_W) * RT_SCREEN_H, 3);
        // The band is four rows high and is cut off at the bottom edge instead of wrapping. In
        // frame 2 it has the background's colour 3, so that frame is plain.
        for (int32_t y = n % RT_SCREEN_H; y < n % RT_SCREEN_H + 4 && y < RT_SCREEN_H; ++y) {
            memset(&f[static_cast<size_t>(y) * RT_SCREEN_W], (n + 1) & 0xff, RT_SCREEN_W);
        }
        return f;
    }
    // A frame as a capture shows it: r, g, b, each pixel doubled.
    std::vector<uint8_t> doubled_rgb(const std::vector<uint8_t> &f) const {
        std::vector<uint8_t> rgb;
        for (int32_t y = 0; y < RT_SCREEN_H * CAPTURE_SCALE; ++y)
            for (int32_t x = 0; x < RT_SCREEN_W * CAPTURE_SCALE; ++x) {
                // The integer division does the doubling: at scale 2, output pixels 4 and 5 both
                // read source pixel 2, and likewise for rows.
                const uint8_t *c = &palette_[f[(y / CAPTURE_SCALE) * RT_SCREEN_W + x / CAPTURE_SCALE] * 3];
                rgb.insert(rgb.end(), c, c + 3);
            }
        return rgb;
    }
    ScratchDir scratch_{"talven-capture"};
    std::string dir_ = scratch_.path();
    uint8_t palette_[256 * 3];
};

int32_t total_delay_cs(GifFileType *gif) {
    int32_t total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        // An image without a graphics control block carries no delay and adds nothing to the sum,
        // which is in hundredths of a second.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK)
            total += gcb.DelayTime;
    }
    return total;
}

} // namespace

TEST_F(GifCaptureTest, NamesCarryTheTimeAndNeverReuseAFile) {
    struct tm when {};
    // struct tm counts years from 1900 and months from 0, so 124 and 2 appear in the name as 2024
    // and 03.
    when.tm_year = 124, when.tm_mon = 2, when.tm_mday = 9, when.tm_hour = 7, when.tm_min = 5, when.tm_sec = 3;
    char path[512];
    ASSERT_EQ(next_capture_path(dir_.c_str(), &when, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), dir_ + "/talven-20240309-070503.gif");
    // Creating the file is what makes the name taken; the same time then has to yield the -2 name.
    fclose(fopen(path, "wb"));
    ASSERT_EQ(next_capture_path(dir_.c_str(), &when, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), dir_ + "/talven-20240309-070503-2.gif");
    char small[16];
    EXPECT_EQ(next_capture_path(dir_.c_str(), &when, small, sizeof small), 0);
}

TEST_F(GifCaptureTest, EverySecondFrameTwiceTheSizeAtTheGamesSpeed) {
    const std::string path = dir_ + "/c.gif";
    char message[256] = "";
    GifCapture *c = capture_start(path.c_str(), palette_, message, sizeof message);
    ASSERT_NE(c, nullptr) << message;
    // At 60 frames a second, 150 frames last 250 hundredths, and keeping every second one leaves
    // 75 images.
    const int32_t frames = 150; // two and a half seconds
    // Each frame waits for the encoder, as at the game's pace, so that none is shown in another's place.
    for (int32_t n = 0; n < frames; ++n) {
        ASSERT_EQ(capture_frame(c, frame(n).data()), 1);
        while (capture_waiting(c) > 0)
            std::this_thread::yield();
    }
    EXPECT_EQ(capture_frames(c), 150u);
    ASSERT_EQ(capture_finish(c, message, sizeof message), 1) << message;

    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, RT_SCREEN_W * CAPTURE_SCALE);
    EXPECT_EQ(gif->SHeight, RT_SCREEN_H * CAPTURE_SCALE);
    EXPECT_EQ(total_delay_cs(gif), 250) << "the seconds recorded";
    EXPECT_EQ(gif->ImageCount, frames / 2) << "every second frame, each different";
    // The first image is the whole first frame, each pixel doubled.
    const SavedImage &first = gif->SavedImages[0];
    ASSERT_EQ(first.ImageDesc.Width, RT_SCREEN_W * CAPTURE_SCALE);
    ASSERT_EQ(first.ImageDesc.Height, RT_SCREEN_H * CAPTURE_SCALE);
    // An image's own colour map takes precedence over the file's shared one, and a GIF may use
    // either.
    const ColorMapObject *map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr);
    const std::vector<uint8_t> f0 = frame(0);
    // Frame 0 has its band in source rows 0 to 3. Rows 0 and 1 are one source row doubled, 7 is
    // the band's last, 8 the first of the background and 639 the bottom edge.
    for (int32_t y : {0, 1, 7, 8, 639}) {
        for (int32_t x : {0, 1, 479}) {
            const GifColorType c = map->Colors[first.RasterBits[y * RT_SCREEN_W * CAPTURE_SCALE + x]];
            const uint8_t *want = &palette_[f0[(y / 2) * RT_SCREEN_W + x / 2] * 3];
            EXPECT_EQ(c.Red, want[0]) << x << "," << y;
            EXPECT_EQ(c.Green, want[1]) << x << "," << y;
            EXPECT_EQ(c.Blue, want[2]) << x << "," << y;
        }
    }
    DGifCloseFile(gif, &error);

    // Played back, every kept frame shows, each pixel doubled.
    std::vector<std::vector<uint8_t>> frames_rgb;
    for (int32_t n = 0; n < frames; ++n)
        frames_rgb.push_back(doubled_rgb(frame(n)));
    expect_plays_kept_frames(read_gif(path), frames_rgb);
}

// Frames handed in without their picture: needed only for every second frame, and where a kept
// frame comes without one, the picture before stays up for its time too.
TEST_F(GifCaptureTest, AFrameWithoutItsPictureShowsThePictureBefore) {
    const std::string path = dir_ + "/blank.gif";
    char message[256] = "";
    GifCapture *c = capture_start(path.c_str(), palette_, message, sizeof message);
    ASSERT_NE(c, nullptr) << message;
    const bool given[] = {true, false, false, false, true, false}; // frame 2 is kept, but blank
    std::vector<int32_t> needed;
    for (int32_t n = 0; n < 6; ++n) {
        // Asked before the frame is handed in, since the answer is about the next frame and
        // capture_frame moves the count on.
        needed.push_back(capture_needs_picture(c));
        ASSERT_EQ(capture_frame(c, given[n] ? frame(n).data() : nullptr), 1);
        while (capture_waiting(c) > 0)
            std::this_thread::yield();
    }
    EXPECT_EQ(needed, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
    ASSERT_EQ(capture_finish(c, message, sizeof message), 1) << message;
    const Shown shown = read_gif(path);
    // Frames 0, 2 and 4 are kept, but the blank one adds no image. Frame 4 starts at 4 * 100 / 60,
    // rounded down to 6, and six frames end at 10, which leaves 4 for the second image.
    ASSERT_EQ(shown.rgb.size(), 2u);
    // Frame 0 until frame 4 starts, 6 hundredths in; frame 4 to the end, 10 hundredths in.
    EXPECT_EQ(shown.delays, (std::vector<int>{6, 4}));
    EXPECT_TRUE(shown.rgb[0] == doubled_rgb(frame(0)));
    EXPECT_TRUE(shown.rgb[1] == doubled_rgb(frame(4)));
}

TEST_F(GifCaptureTest, StopsTakingFramesAfterAMinute) {
    const std::string path = dir_ + "/long.gif";
    char message[256] = "";
    GifCapture *c = capture_start(path.c_str(), palette_, message, sizeof message);
    ASSERT_NE(c, nullptr) << message;
    // The same picture throughout, so there is no need to wait for the encoder: one frame shown in
    // another's place would look no different.
    const std::vector<uint8_t> still = frame(5);
    for (uint32_t n = 1; n < CAPTURE_MAX_FRAMES; ++n)
        ASSERT_EQ(capture_frame(c, still.data()), 1) << n;
    EXPECT_EQ(capture_taking(c), 1);
    // Here 0 means that no more are wanted, not that this frame was dropped: the count checked
    // below includes it.
    EXPECT_EQ(capture_frame(c, still.data()), 0); // the minute's last frame
    EXPECT_EQ(capture_taking(c), 0) << "the capture stops itself";
    EXPECT_EQ(capture_frame(c, still.data()), 0); // and nothing after it
    EXPECT_EQ(capture_frames(c), CAPTURE_MAX_FRAMES);
    CaptureEnd end;
    // No capture_stop is needed first, because reaching the limit has already stopped the capture.
    ASSERT_EQ(capture_settle(&c, 1, &end), 1);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(end.written, 1) << end.message;
    EXPECT_EQ(end.frames, CAPTURE_MAX_FRAMES);
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(total_delay_cs(gif), 6000);
    DGifCloseFile(gif, &error);
}

TEST_F(GifCaptureTest, SettlesOnlyOnceStoppedAndTheEncoderIsDone) {
    const std::string path = dir_ + "/short.gif";
    char message[256] = "";
    GifCapture *c = capture_start(path.c_str(), palette_, message, sizeof message);
    ASSERT_NE(c, nullptr) << message;
    ASSERT_EQ(capture_frame(c, frame(1).data()), 1);
    CaptureEnd end;
    EXPECT_EQ(capture_settle(&c, 1, &end), 0) << "a running capture is left alone, even asked to wait";
    ASSERT_NE(c, nullptr);
    // Stopping ends the intake but leaves the capture allocated; capture_settle then completes the
    // file and sets the pointer to null.
    capture_stop(c);
    EXPECT_EQ(capture_taking(c), 0);
    EXPECT_EQ(capture_frame(c, frame(2).data()), 0) << "no frame after the stop";
    ASSERT_EQ(capture_settle(&c, 1, &end), 1);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(end.written, 1) << end.message;
    // Still one, as the frame offered after the stop is not counted.
    EXPECT_EQ(end.frames, 1u);
    // The pointer is null by now, which capture_settle accepts, so a caller can keep asking
    // without tracking whether a capture exists.
    EXPECT_EQ(capture_settle(&c, 1, &end), 0) << "nothing left to settle";
}

TEST_F(GifCaptureTest, AFileThatCannotBeMadeIsRefusedWithAReason) {
    char message[256] = "";
    // The parent directories are missing and are not created, so the failure comes at the start
    // and leaves no capture to finish.
    EXPECT_EQ(capture_start((dir_ + "/no/such/dir/c.gif").c_str(), palette_, message, sizeof message), nullptr);
    EXPECT_STRNE(message, "");
}
