// GIF recordings read back with giflib as a viewer plays them: each image drawn over the last.
#pragma once
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "runtime/image/image.h"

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

// A recording decoded with giflib, image by image over the last, each image standing for the
// frames its delay covers: every one of those frames must be the picture on show.
inline void expect_shows_every_frame(const Shown &shown, const std::vector<std::vector<uint8_t>> &frames_rgb) {
    size_t frame = 0;
    for (size_t i = 0; i < shown.rgb.size(); i++) {
        int32_t time = 0;
        while (frame < frames_rgb.size() && time < shown.delays[i]) {
            time += image_gif_delay_cs((int32_t)frame);
            ASSERT_EQ(shown.rgb[i], frames_rgb[frame]) << "frame " << frame << ", image " << i;
            frame++;
        }
        ASSERT_EQ(time, shown.delays[i]) << "image " << i << " lasts whole frames";
    }
    EXPECT_EQ(frame, frames_rgb.size()) << "every frame is shown";
}

// The image on show at the given frame (0-based, frames of image_gif_delay_cs each), or -1 past the end.
inline int image_showing(const Shown &shown, int32_t frame) {
    int32_t start = 0; // the frame's start in hundredths of a second
    for (int32_t f = 0; f < frame; f++)
        start += image_gif_delay_cs(f);
    int32_t end = 0;
    for (size_t i = 0; i < shown.delays.size(); i++) {
        end += shown.delays[i];
        if (start < end)
            return (int)i;
    }
    return -1;
}
