// Animated GIF recordings of palette-indexed frames, through giflib.
#include "runtime/common/message.h"
#include "runtime/common/output_file.h"
#include "runtime/image/image.h"

#include <errno.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <string.h>
#include <unistd.h>
#include <vector>

// A frame is held back until the next one arrives, so that a run of identical
// frames becomes one image with the summed delay, and each image stores only
// the rectangle that changed since the picture before it, its unchanged pixels
// see-through: long runs of one index, which the compression packs tightly.
struct ImageGif {
    OutputFile out;              // the temporary file beside the target
    GifFileType *file = nullptr; // giflib writing into it through a descriptor of its own
    int32_t w = 0, h = 0;
    int32_t frames = 0;
    uint8_t global[IMAGE_PALETTE_BYTES];
    std::vector<uint8_t> shown;  // the picture as the viewer has it after the pending image
    std::vector<uint8_t> before; // and before it
    bool pending = false;
    int32_t px = 0, py = 0, pw = 0, ph = 0;
    int32_t pending_delay = 0;
    bool pending_local = false;
    int32_t pending_clear = NO_TRANSPARENT_COLOR; // the see-through index of the pending image
    int32_t last_clear = NO_TRANSPARENT_COLOR;
    uint8_t pending_palette[IMAGE_PALETTE_BYTES];
    uint8_t current_palette[IMAGE_PALETTE_BYTES];
    std::vector<uint8_t> pending_pixels; // pw * ph indices
};

// A frame's delay is a 16-bit count of hundredths of a second (about 11 minutes).
constexpr int32_t GIF_MAX_DELAY_CS = 65535;

int32_t image_gif_delay_cs(int32_t frame) { return frame % 3 == 2 ? 1 : 2; }

// The library keeps its own copy of an image's colour table and loses it, unfreed, when the next
// image has none or the file is closed; so the writer frees it before either.
static void drop_image_map(GifFileType *file) {
    GifFreeMapObject(file->Image.ColorMap);
    file->Image.ColorMap = nullptr;
}

static ColorMapObject *make_map(const uint8_t *rgb) {
    ColorMapObject *map = GifMakeMapObject(256, nullptr);
    if (!map)
        return nullptr;
    for (int i = 0; i < 256; i++) {
        map->Colors[i].Red = rgb[i * 3];
        map->Colors[i].Green = rgb[i * 3 + 1];
        map->Colors[i].Blue = rgb[i * 3 + 2];
    }
    return map;
}

static int32_t gif_error(GifFileType *file, char *msg, size_t n, const char *what) {
    const char *why = GifErrorString(file ? file->Error : 0);
    return fail(msg, n, "gif: %s: %s", what, why ? why : "unknown error");
}

// Turns the pending image's pixels that the picture before already had into an index none of its
// changed pixels uses, and returns that index; with every index in use, none (-1) and no change.
// The index the last image took is kept while it stays free, so that images look alike.
static int32_t see_through(ImageGif *gif, const std::vector<uint8_t> &before) {
    bool used[256] = {};
    for (int32_t y = 0; y < gif->ph; y++) {
        const size_t row = (size_t)(gif->py + y) * gif->w + gif->px;
        const uint8_t *now = &gif->pending_pixels[(size_t)y * gif->pw];
        for (int32_t x = 0; x < gif->pw; x++)
            if (now[x] != before[row + x])
                used[now[x]] = true;
    }
    int32_t clear = gif->last_clear >= 0 && !used[gif->last_clear] ? gif->last_clear : NO_TRANSPARENT_COLOR;
    for (int32_t i = 0; i < 256 && clear < 0; i++)
        if (!used[i])
            clear = i;
    if (clear < 0)
        return NO_TRANSPARENT_COLOR;
    for (int32_t y = 0; y < gif->ph; y++) {
        const size_t row = (size_t)(gif->py + y) * gif->w + gif->px;
        uint8_t *now = &gif->pending_pixels[(size_t)y * gif->pw];
        for (int32_t x = 0; x < gif->pw; x++)
            if (now[x] == before[row + x])
                now[x] = (uint8_t)clear;
    }
    gif->last_clear = clear;
    return clear;
}

static int32_t flush_pending(ImageGif *gif, char *msg, size_t n) {
    if (!gif->pending)
        return 1;
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = gif->pending_delay;
    gcb.TransparentColor = gif->pending_clear;
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif->file, GRAPHICS_EXT_FUNC_CODE, (int)len, ext) == GIF_ERROR)
        return gif_error(gif->file, msg, n, "frame delay");
    drop_image_map(gif->file);
    ColorMapObject *local = gif->pending_local ? make_map(gif->pending_palette) : nullptr;
    int ok = EGifPutImageDesc(gif->file, gif->px, gif->py, gif->pw, gif->ph, false, local);
    GifFreeMapObject(local);
    if (ok == GIF_ERROR)
        return gif_error(gif->file, msg, n, "image header");
    for (int32_t y = 0; y < gif->ph; y++)
        if (EGifPutLine(gif->file, &gif->pending_pixels[(size_t)y * gif->pw], gif->pw) == GIF_ERROR)
            return gif_error(gif->file, msg, n, "image data");
    gif->pending = false;
    return 1;
}

ImageGif *image_gif_open(const char *path, int32_t w, int32_t h, const uint8_t *palette_rgb, char *msg, size_t n) {
    if (!path || !palette_rgb || w <= 0 || h <= 0 || w > 65535 || h > 65535) {
        fail(msg, n, "gif: bad arguments (%dx%d)", (int)w, (int)h);
        return nullptr;
    }
    ImageGif *gif = new ImageGif;
    if (!output_open(&gif->out, path, msg, n)) {
        delete gif;
        return nullptr;
    }
    // giflib closes the descriptor it is given; the temporary file keeps its own for the sync.
    int fd = dup(fileno(gif->out.file));
    int err = 0;
    gif->file = fd >= 0 ? EGifOpenFileHandle(fd, &err) : nullptr;
    if (!gif->file) {
        fail(msg, n, "gif: cannot write %s: %s", path, fd >= 0 ? GifErrorString(err) : strerror(errno));
        if (fd >= 0)
            close(fd);
        output_abandon(&gif->out);
        delete gif;
        return nullptr;
    }
    GifFileType *file = gif->file;
    EGifSetGifVersion(file, true);
    ColorMapObject *map = make_map(palette_rgb);
    int ok = map ? EGifPutScreenDesc(file, w, h, 8, 0, map) : GIF_ERROR;
    GifFreeMapObject(map);
    // Loop forever: the application extension every viewer understands.
    static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    if (ok != GIF_ERROR)
        ok = EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
    if (ok != GIF_ERROR)
        ok = EGifPutExtensionBlock(file, sizeof app, app);
    if (ok != GIF_ERROR)
        ok = EGifPutExtensionBlock(file, sizeof loop, loop);
    if (ok != GIF_ERROR)
        ok = EGifPutExtensionTrailer(file);
    if (ok == GIF_ERROR) {
        gif_error(file, msg, n, "header");
        image_gif_abandon(gif);
        return nullptr;
    }
    gif->w = w;
    gif->h = h;
    memcpy(gif->global, palette_rgb, IMAGE_PALETTE_BYTES);
    memcpy(gif->current_palette, palette_rgb, IMAGE_PALETTE_BYTES);
    return gif;
}

int32_t image_gif_add_frame(ImageGif *gif, const uint8_t *indices, const uint8_t *palette_rgb, char *msg, size_t n) {
    if (!gif || !indices)
        return fail(msg, n, "gif: bad arguments");
    const uint8_t *palette = palette_rgb ? palette_rgb : gif->global;
    int32_t delay = image_gif_delay_cs(gif->frames++);
    bool new_palette = memcmp(palette, gif->current_palette, IMAGE_PALETTE_BYTES) != 0;
    size_t size = (size_t)gif->w * gif->h;

    // The changed rectangle; the first frame and a palette change redraw it all.
    int32_t x0 = 0, y0 = 0, x1 = gif->w - 1, y1 = gif->h - 1;
    if (!gif->shown.empty() && !new_palette) {
        x0 = gif->w, y0 = gif->h, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < gif->h; y++) {
            const uint8_t *a = &indices[(size_t)y * gif->w], *b = &gif->shown[(size_t)y * gif->w];
            if (memcmp(a, b, gif->w) == 0)
                continue;
            if (y0 > y)
                y0 = y;
            y1 = y;
            for (int32_t x = 0; x < gif->w; x++)
                if (a[x] != b[x]) {
                    if (x0 > x)
                        x0 = x;
                    if (x1 < x)
                        x1 = x;
                }
        }
        if (x1 < 0) { // nothing changed: the picture stays up longer
            if (gif->pending_delay + delay <= GIF_MAX_DELAY_CS) {
                gif->pending_delay += delay;
                return 1;
            }
            x0 = y0 = x1 = y1 = 0; // the delay field is full: one unchanged pixel carries the time on
        }
    }
    if (!flush_pending(gif, msg, n))
        return 0;
    const bool redraw = gif->shown.empty() || new_palette;
    gif->before.swap(gif->shown);
    gif->shown.assign(indices, indices + size);
    memcpy(gif->current_palette, palette, IMAGE_PALETTE_BYTES);
    gif->pending = true;
    gif->px = x0, gif->py = y0, gif->pw = x1 - x0 + 1, gif->ph = y1 - y0 + 1;
    gif->pending_delay = delay;
    gif->pending_local = memcmp(palette, gif->global, IMAGE_PALETTE_BYTES) != 0;
    memcpy(gif->pending_palette, palette, IMAGE_PALETTE_BYTES);
    gif->pending_pixels.resize((size_t)gif->pw * gif->ph);
    for (int32_t y = 0; y < gif->ph; y++)
        memcpy(&gif->pending_pixels[(size_t)y * gif->pw], &indices[(size_t)(y0 + y) * gif->w + x0], gif->pw);
    gif->pending_clear = redraw ? NO_TRANSPARENT_COLOR : see_through(gif, gif->before);
    return 1;
}

int32_t image_gif_close(ImageGif *gif, char *msg, size_t n) {
    if (!gif)
        return fail(msg, n, "gif: bad arguments");
    int32_t ok = flush_pending(gif, msg, n);
    drop_image_map(gif->file);
    int err = 0;
    if (EGifCloseFile(gif->file, &err) == GIF_ERROR && ok)
        ok = fail(msg, n, "gif: cannot finish the file: %s", GifErrorString(err));
    if (ok)
        ok = output_commit(&gif->out, msg, n);
    else
        output_abandon(&gif->out);
    delete gif;
    return ok;
}

void image_gif_abandon(ImageGif *gif) {
    if (!gif)
        return;
    drop_image_map(gif->file);
    int err = 0;
    EGifCloseFile(gif->file, &err);
    output_abandon(&gif->out);
    delete gif;
}
