// Animated GIF recordings of palette-indexed frames: what each image holds; giflib writes the file.
#include "runtime/common/message.h"
#include "runtime/common/output_file.h"
#include "runtime/image/gif_lzw.h"
#include "runtime/image/image.h"

#include <errno.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <string.h>
#include <unistd.h>
#include <vector>

// GIF delays count hundredths of a second, and browsers show an image of a delay under two for a
// tenth, so a recording cannot keep the game's 60 frames a second: it keeps every second frame (0,
// 2, 4, ...) and shows each for 3, 3, 4 hundredths over and over, 30 a second at the game's own
// speed. A kept frame is held back until the next one arrives, so that a run of identical kept
// frames becomes one image with the summed delay. Each image stores only the rectangle that changed
// since the picture before it, in a colour table of only the colours it draws, whose codes start
// narrow, or in the file's table where that costs less. Its unchanged pixels are see-through, or
// the colour they already show where that lets the compression match a longer string.
struct ImageGif {
    OutputFile out;              // the temporary file beside the target
    GifFileType *file = nullptr; // giflib writing into it through a descriptor of its own
    int32_t w = 0, h = 0;
    int32_t phase = 0; // the next frame's place among the six that last a tenth of a second
    uint8_t global[IMAGE_PALETTE_BYTES];
    std::vector<uint8_t> shown;  // the picture as the viewer has it after the pending image
    std::vector<uint8_t> before; // and before it
    bool pending = false;
    bool pending_redraw = false; // the pending image covers its rectangle whole, none of it see-through
    int32_t px = 0, py = 0, pw = 0, ph = 0;
    int32_t pending_delay = 0;
    uint8_t current_palette[IMAGE_PALETTE_BYTES]; // the pending image's palette
    uint8_t same_colour[256];                     // each index's lowest index of the same colour in it
    std::vector<uint8_t> colour, kept;            // the pending image's pixels: colour, and unchanged
    std::vector<uint8_t> want, alt;               // its codes, each pixel's two
    std::vector<uint16_t> strings;                // the compression's table
    std::vector<uint8_t> packed, other;           // and compressed, in two tables to keep the smaller
};

// A frame's delay is a 16-bit count of hundredths of a second (about 11 minutes).
constexpr int32_t GIF_MAX_DELAY_CS = 65535;

// Six frames last a tenth of a second. Each adds its share, 1, 2, 2 hundredths over and over, to the
// image on show: a kept frame and the one after it make 3, 3, 4, and frame n starts at n / 60 s.
constexpr int32_t FRAMES_PER_TENTH = 6;
static int32_t frame_share_cs(int32_t phase) { return phase % 3 == 0 ? 1 : 2; }
int32_t image_gif_reads_frame(int32_t frame) { return frame % 2 == 0; }

// The library keeps its own copy of an image's colour table and loses it, unfreed, when the next
// image has none or the file is closed; so the writer frees it before either.
static void drop_image_map(GifFileType *file) {
    GifFreeMapObject(file->Image.ColorMap);
    file->Image.ColorMap = nullptr;
}

// A colour table of 2^bits entries: the palette's colours at the given indices, the rest black.
static ColorMapObject *make_map(const uint8_t *rgb, const uint8_t *indices, int32_t count, int32_t bits) {
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return nullptr;
    for (int32_t i = 0; i < count; i++) {
        map->Colors[i].Red = rgb[indices[i] * 3];
        map->Colors[i].Green = rgb[indices[i] * 3 + 1];
        map->Colors[i].Blue = rgb[indices[i] * 3 + 2];
    }
    return map;
}

static int32_t gif_error(GifFileType *file, char *msg, size_t n, const char *what) {
    const char *why = GifErrorString(file ? file->Error : 0);
    return fail(msg, n, "gif: %s: %s", what, why ? why : "unknown error");
}

// Indices of one colour draw alike, so each is written as the lowest index of its colour.
static void find_same_colours(ImageGif *gif) {
    const uint8_t *rgb = gif->current_palette;
    for (int32_t i = 0; i < 256; i++) {
        int32_t j = 0;
        while (memcmp(&rgb[j * 3], &rgb[i * 3], 3) != 0)
            j++;
        gif->same_colour[i] = (uint8_t)j;
    }
}

// The pending image's colour codes: code[index] for each colour it may draw (NO_CODE for the rest)
// and its see-through code, if any. Either its own table of only the colours its changed pixels
// draw, the see-through code after them, or the file's table whole.
constexpr int32_t NO_CODE = -1;
struct ImageCodes {
    int32_t code[256];
    bool own = true;      // a table of its own, or the file's
    uint8_t colours[256]; // the index each code of its own table stands for
    int32_t count = 0;    // colours in its own table, the see-through one not counted
    int32_t clear = NO_TRANSPARENT_COLOR;
    int32_t bits = 1; // the table holds 2^bits codes
};

// The pending image's pixels by colour (the lowest index of each), and which of them show what the
// picture before did.
static void read_pixels(ImageGif *gif) {
    const size_t size = (size_t)gif->pw * gif->ph;
    gif->colour.resize(size);
    gif->kept.resize(size);
    for (int32_t y = 0; y < gif->ph; y++) {
        const size_t row = (size_t)(gif->py + y) * gif->w + gif->px, at = (size_t)y * gif->pw;
        for (int32_t x = 0; x < gif->pw; x++) {
            const uint8_t now = gif->same_colour[gif->shown[row + x]];
            gif->colour[at + x] = now;
            gif->kept[at + x] = !gif->pending_redraw && now == gif->same_colour[gif->before[row + x]];
        }
    }
}

// The colours the pending image must draw; false when it can have no see-through pixels.
static bool colours_drawn(const ImageGif *gif, bool used[256]) {
    memset(used, 0, 256);
    for (size_t i = 0; i < gif->colour.size(); i++)
        if (!gif->kept[i])
            used[gif->colour[i]] = true;
    int32_t count = 0;
    for (int32_t i = 0; i < 256; i++)
        count += used[i];
    // Every colour drawn and one more for see-through would not fit: the rectangle goes whole.
    if (gif->pending_redraw || count == 256) {
        for (size_t i = 0; i < gif->colour.size(); i++)
            used[gif->colour[i]] = true;
        return false;
    }
    return true;
}

static void own_table(const bool used[256], bool see_through, ImageCodes *c) {
    for (int32_t i = 0; i < 256; i++) {
        c->code[i] = used[i] ? c->count : NO_CODE;
        if (used[i])
            c->colours[c->count++] = (uint8_t)i;
    }
    if (see_through)
        c->clear = c->count;
    const int32_t codes = c->count + see_through;
    while ((1 << c->bits) < codes)
        c->bits++;
}

static void file_table(const bool used[256], bool see_through, ImageCodes *c) {
    c->own = false;
    for (int32_t i = 0; i < 256; i++) {
        c->code[i] = i;
        if (see_through && c->clear == NO_TRANSPARENT_COLOR && !used[i])
            c->clear = i;
    }
    c->bits = 8;
}

// Each pixel's codes: a changed pixel its colour; an unchanged one see-through, or the colour it
// shows where the table holds that colour and a longer string can be matched so.
static void pixel_codes(ImageGif *gif, const ImageCodes *c) {
    const size_t size = gif->colour.size();
    gif->want.resize(size);
    gif->alt.resize(size);
    const bool see_through = c->clear != NO_TRANSPARENT_COLOR;
    for (size_t i = 0; i < size; i++) {
        const int32_t code = c->code[gif->colour[i]];
        const bool clear = see_through && gif->kept[i];
        gif->want[i] = (uint8_t)(clear ? c->clear : code);
        gif->alt[i] = (uint8_t)(clear && code != NO_CODE ? code : gif->want[i]);
    }
}

// The compressed codes in the blocks of at most 255 bytes a GIF image's data comes in.
static int32_t put_blocks(ImageGif *gif, int32_t min_bits) {
    GifByteType block[256];
    for (size_t at = 0; at < gif->packed.size(); at += 255) {
        const size_t len = gif->packed.size() - at < 255 ? gif->packed.size() - at : 255;
        block[0] = (GifByteType)len;
        memcpy(&block[1], &gif->packed[at], len);
        const int ok = at == 0 ? EGifPutCode(gif->file, min_bits, block) : EGifPutCodeNext(gif->file, block);
        if (ok == GIF_ERROR)
            return 0;
    }
    return EGifPutCodeNext(gif->file, nullptr) != GIF_ERROR;
}

// Compresses the pending image in the given codes into packed; returns the bytes it takes.
static size_t pack(ImageGif *gif, const ImageCodes *codes, std::vector<uint8_t> *packed) {
    pixel_codes(gif, codes);
    gif_lzw(
        gif->want.data(), gif->alt.data(), gif->want.size(), codes->bits < 2 ? 2 : codes->bits, packed, &gif->strings);
    return packed->size() + (codes->own ? (size_t)3 << codes->bits : 0);
}

constexpr int32_t OWN_TABLE_ALWAYS_BITS = 4, OWN_TABLE_NEVER_BITS = 6;

static int32_t flush_pending(ImageGif *gif, char *msg, size_t n) {
    if (!gif->pending)
        return 1;
    read_pixels(gif);
    bool used[256];
    const bool see_through = colours_drawn(gif, used);
    // A table of its own costs 3 bytes a code and saves bits on the first codes; the file's table
    // costs nothing and has every colour at hand for unchanged pixels. Recorded games favour their
    // own table up to 16 codes and the file's from 64; in between both are tried.
    ImageCodes own, file;
    own_table(used, see_through, &own);
    const bool file_palette = memcmp(gif->current_palette, gif->global, IMAGE_PALETTE_BYTES) == 0;
    const ImageCodes *codes = file_palette && own.bits >= OWN_TABLE_NEVER_BITS ? &file : &own;
    if (codes == &file)
        file_table(used, see_through, &file);
    const size_t size = pack(gif, codes, &gif->packed);
    if (file_palette && own.bits > OWN_TABLE_ALWAYS_BITS && own.bits < OWN_TABLE_NEVER_BITS) {
        file_table(used, see_through, &file);
        if (pack(gif, &file, &gif->other) < size) {
            gif->packed.swap(gif->other);
            codes = &file;
        }
    }
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = gif->pending_delay;
    gcb.TransparentColor = codes->clear;
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif->file, GRAPHICS_EXT_FUNC_CODE, (int)len, ext) == GIF_ERROR)
        return gif_error(gif->file, msg, n, "frame delay");
    drop_image_map(gif->file);
    ColorMapObject *local =
        codes->own ? make_map(gif->current_palette, codes->colours, codes->count, codes->bits) : nullptr;
    int ok = local || !codes->own ? EGifPutImageDesc(gif->file, gif->px, gif->py, gif->pw, gif->ph, false, local)
                                  : GIF_ERROR;
    GifFreeMapObject(local);
    if (ok == GIF_ERROR)
        return gif_error(gif->file, msg, n, "image header");
    if (!put_blocks(gif, codes->bits < 2 ? 2 : codes->bits))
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
    uint8_t every[256];
    for (int32_t i = 0; i < 256; i++)
        every[i] = (uint8_t)i;
    ColorMapObject *map = make_map(palette_rgb, every, 256, 8);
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
    find_same_colours(gif);
    return gif;
}

// The picture on show stays up delay hundredths longer; when its delay field is full, one unchanged
// pixel carries the time on.
static int32_t show_longer(ImageGif *gif, int32_t delay, char *msg, size_t n) {
    if (gif->pending_delay + delay <= GIF_MAX_DELAY_CS) {
        gif->pending_delay += delay;
        return 1;
    }
    if (!flush_pending(gif, msg, n))
        return 0;
    gif->pending_redraw = false;
    gif->before = gif->shown;
    gif->pending = true;
    gif->px = gif->py = 0, gif->pw = gif->ph = 1;
    gif->pending_delay = delay;
    return 1;
}

int32_t image_gif_add_frame(ImageGif *gif, const uint8_t *indices, const uint8_t *palette_rgb, char *msg, size_t n) {
    if (!gif || !indices)
        return fail(msg, n, "gif: bad arguments");
    const int32_t phase = gif->phase;
    gif->phase = (phase + 1) % FRAMES_PER_TENTH;
    const int32_t delay = frame_share_cs(phase);
    if (!image_gif_reads_frame(phase))
        return show_longer(gif, delay, msg, n);
    const uint8_t *palette = palette_rgb ? palette_rgb : gif->global;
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
        if (x1 < 0) // nothing changed: the picture stays up longer
            return show_longer(gif, delay, msg, n);
    }
    if (!flush_pending(gif, msg, n))
        return 0;
    gif->pending_redraw = gif->shown.empty() || new_palette;
    gif->before.swap(gif->shown);
    gif->shown.assign(indices, indices + size);
    if (new_palette) {
        memcpy(gif->current_palette, palette, IMAGE_PALETTE_BYTES);
        find_same_colours(gif);
    }
    gif->pending = true;
    gif->px = x0, gif->py = y0, gif->pw = x1 - x0 + 1, gif->ph = y1 - y0 + 1;
    gif->pending_delay = delay;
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
