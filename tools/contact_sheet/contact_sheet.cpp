// Draws the embedded sheets (twice size, with the picture regions outlined) and the palette into one PNG.
#include <stdio.h>
#include <string.h>
#include <vector>
#include "runtime/assets/builtin_data.h"
#include "runtime/assets/sheet_regions.h"
#include "runtime/image/image.h"

namespace {

// Paints everything into one RGB canvas in memory, then writes it out once as a PNG. The constants
// fix the layout: two sheets side by side with the palette grid below, 1048 by 968 pixels in all.
// Sheet pixels are palette indexes, turned into colours as they are drawn, and captions take their
// glyphs from sheet 0 itself. Drawing goes through Canvas::put, which does the clipping.
constexpr int32_t kScale = 2;
constexpr int32_t kMargin = 8;
constexpr int32_t kSheetPx = 256 * kScale;
constexpr int32_t kTop = 32;
constexpr int32_t kSwatchW = 64, kSwatchH = 24;
constexpr int32_t kPaletteTop = kTop + kSheetPx + 32;
constexpr int32_t kWidth = kMargin * 3 + kSheetPx * 2;
constexpr int32_t kHeight = kPaletteTop + 16 * kSwatchH + kMargin;

struct Canvas {
    std::vector<uint8_t> rgb = std::vector<uint8_t>(kWidth * kHeight * 3, 24);

    void put(int32_t x, int32_t y, const uint8_t *c) {
        // Clipping here lets callers draw past an edge without writing outside the vector.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return;
        memcpy(&rgb[(y * kWidth + x) * 3], c, 3);
    }
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t *c) {
        for (int32_t j = 0; j < h; j++)
            for (int32_t i = 0; i < w; i++)
                put(x + i, y + j, c);
    }
    void frame(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t *c) {
        fill(x, y, w, 1, c);
        fill(x, y + h - 1, w, 1, c);
        fill(x, y, 1, h, c);
        fill(x + w - 1, y, 1, h, c);
    }
};

// Text in the game's own font, every set pixel in one colour.
void draw_text(Canvas *canvas, int32_t x, int32_t y, int32_t scale, const char *text, const uint8_t *c) {
    for (; *text; text++, x += 8 * scale) {
        // The sheet holds 32 glyphs a row, starting at the space: 'A' is 65 - 32 = 33, so u = 8
        // and v = 8. The second modulo keeps codes below 32 from giving a negative cell.
        int32_t n = ((static_cast<unsigned char>(*text) - 32) % 128 + 128) % 128;
        int32_t u = 8 * (n % 32), v = 8 * (n / 32);
        for (int32_t j = 0; j < 8; j++)
            for (int32_t i = 0; i < 8; i++) {
                uint8_t index = kBuiltinSheet0[(v + j) * 256 + u + i];
                // Index 0 and colours whose red is 128 or less are skipped, so the darker parts of
                // a glyph leave the background showing.
                if (index != 0 && kBuiltinPalette[index * 3] > 128)
                    canvas->fill(x + i * scale, y + j * scale, scale, scale, c);
            }
    }
}

void draw_sheet(Canvas *canvas, const uint8_t *sheet, int32_t bank, int32_t left) {
    static const uint8_t dark[3] = {36, 36, 44}, light[3] = {52, 52, 62}, grid[3] = {255, 0, 200};
    for (int32_t y = 0; y < 256; y++)
        for (int32_t x = 0; x < 256; x++) {
            uint8_t index = sheet[y * 256 + x];
            // Index 0 shows as a checkerboard of 4 by 4 sheet pixels, which sets it apart from
            // dark colours.
            const uint8_t *c = index ? &kBuiltinPalette[index * 3] : (((x / 4) + (y / 4)) % 2 ? dark : light);
            canvas->fill(left + x * kScale, kTop + y * kScale, kScale, kScale, c);
        }
    for (int32_t i = 0; i < kSheetRegionCount; i++) {
        const SheetRegion &r = kSheetRegions[i];
        if (r.bank != bank)
            continue;
        // The outline lies one canvas pixel outside the region, hiding none of its own pixels: a
        // width of 8 becomes 16, framed by 18.
        canvas->frame(left + r.u * kScale - 1, kTop + r.v * kScale - 1, r.w * kScale + 2, r.h * kScale + 2, grid);
    }
}

void draw_palette(Canvas *canvas) {
    static const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    for (int32_t i = 0; i < 256; i++) {
        const uint8_t *c = &kBuiltinPalette[i * 3];
        int32_t x = kMargin + (i % 16) * kSwatchW, y = kPaletteTop + (i / 16) * kSwatchH;
        canvas->fill(x, y, kSwatchW - 2, kSwatchH - 2, c);
        // The weights add up to 1000, so luma stays within 0 to 255; pure green gives 149 and a
        // black label, pure blue 29 and a white one.
        int32_t luma = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
        char label[8];
        snprintf(label, sizeof label, "%d", i);
        draw_text(canvas, x + 4, y + 7, 1, label, luma > 128 ? black : white);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: talven-contact-sheet OUTPUT.png\n");
        return 2;
    }
    static const uint8_t label[3] = {230, 230, 240};
    Canvas canvas;
    draw_text(&canvas, kMargin, 8, 2, "SHEET 0", label);
    draw_text(&canvas, kMargin * 2 + kSheetPx, 8, 2, "SHEET 1", label);
    draw_text(&canvas, kMargin, kPaletteTop - 24, 2, "PALETTE", label);
    draw_sheet(&canvas, kBuiltinSheet0, 0, kMargin);
    draw_sheet(&canvas, kBuiltinSheet1, 1, kMargin * 2 + kSheetPx);
    draw_palette(&canvas);
    char msg[256];
    if (!image_write_png(argv[1], canvas.rgb.data(), kWidth, kHeight, msg, sizeof msg)) {
        fprintf(stderr, "talven-contact-sheet: %s\n", msg);
        return 1;
    }
    return 0;
}
