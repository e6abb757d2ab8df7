// GIF recordings read back with giflib as a viewer plays them: each image drawn over the last.
#pragma once
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

// What a viewer shows after each image, images drawn over the last (no disposal).
struct Shown {
    std::vector<std::vector<uint8_t>> rgb;
    std::vector<int> delays;
    std::vector<bool> local_map;
    std::vector<int> see_through; // each image's see-through pixels
    int width = 0, height = 0;
    bool loops = false;
};

inline Shown read_gif(const std::string &path) {
    Shown out;
    int err = 0;
    GifFileType *g = DGifOpenFileName(path.c_str(), &err);
    EXPECT_NE(g, nullptr) << GifErrorString(err);
    if (!g)
        return out;
    EXPECT_EQ(DGifSlurp(g), GIF_OK);
    out.width = g->SWidth, out.height = g->SHeight;
    std::vector<uint8_t> canvas((size_t)g->SWidth * g->SHeight * 3, 0);
    for (int i = 0; i < g->ImageCount; i++) {
        const SavedImage &im = g->SavedImages[i];
        GraphicsControlBlock gcb;
        EXPECT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
        out.delays.push_back(gcb.DelayTime);
        for (int e = 0; e < im.ExtensionBlockCount; e++)
            if (im.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE && im.ExtensionBlocks[e].ByteCount == 11 &&
                memcmp(im.ExtensionBlocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        const ColorMapObject *map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
        out.local_map.push_back(im.ImageDesc.ColorMap != nullptr);
        out.see_through.push_back(0);
        for (int y = 0; y < im.ImageDesc.Height; y++)
            for (int x = 0; x < im.ImageDesc.Width; x++) {
                const int index = im.RasterBits[y * im.ImageDesc.Width + x];
                if (index == gcb.TransparentColor) {
                    out.see_through.back()++;
                    continue; // the picture before shows through
                }
                GifColorType c = map->Colors[index];
                uint8_t *p = &canvas[((size_t)(im.ImageDesc.Top + y) * g->SWidth + im.ImageDesc.Left + x) * 3];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
            }
        out.rgb.push_back(canvas);
    }
    DGifCloseFile(g, &err);
    return out;
}

// When frame n of a recording (0-based, 60 frames a second) starts, in hundredths of a second:
// n / 60 s, rounded down. A recording of n frames lasts that long.
inline int32_t frame_start_cs(int64_t n) { return (int32_t)(n * 100 / 60); }

// A recording decoded with giflib, image by image over the last: it keeps the frames 0, 2, 4, ...
// Each image starts when a kept frame does and runs to a later kept frame's start (or the
// recording's end), and every kept frame in that time must be the picture on show; so identical kept
// frames may share an image, a frame between two kept ones is never shown, and the whole lasts the
// frames' own time.
inline void expect_plays_kept_frames(const Shown &shown, const std::vector<std::vector<uint8_t>> &frames_rgb) {
    const int32_t frames = (int32_t)frames_rgb.size();
    int32_t frame = 0, start = 0; // the next kept frame, and when the next image starts
    for (size_t i = 0; i < shown.rgb.size(); i++) {
        ASSERT_LT(frame, frames) << "image " << i << " comes after the last frame";
        ASSERT_EQ(start, frame_start_cs(frame)) << "image " << i << " starts with kept frame " << frame;
        const int32_t end = start + shown.delays[i];
        while (frame < frames && frame_start_cs(frame) < end) {
            ASSERT_EQ(shown.rgb[i], frames_rgb[frame]) << "kept frame " << frame << ", image " << i;
            frame += 2;
        }
        start = end;
    }
    EXPECT_GE(frame, frames) << "every kept frame is shown";
    EXPECT_EQ(start, frame_start_cs(frames)) << "the recording lasts its frames / 60 s";
}

// The image on show when the given frame (0-based, 60 a second) starts, or -1 past the end.
inline int image_showing(const Shown &shown, int32_t frame) {
    const int32_t start = frame_start_cs(frame);
    int32_t end = 0;
    for (size_t i = 0; i < shown.delays.size(); i++) {
        end += shown.delays[i];
        if (start < end)
            return (int)i;
    }
    return -1;
}
