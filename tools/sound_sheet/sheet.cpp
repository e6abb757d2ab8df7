// Draws each effect as a level strip over a spectrogram (log frequency up, brightness by level in dB).
#include "tools/sound_sheet/sheet.h"

#include <math.h>
#include <string.h>
#include "runtime/audio/audio.h"
#include "runtime/image/image.h"
#include "tools/sound_sheet/glyphs.h"
#include "tools/sound_sheet/measure.h"

namespace {

// Renders every listed effect first, because the longest one sets the time scale and with it the
// size of the canvas. Each effect then gets a panel with its number, level strip and spectrogram,
// all drawn into one shared Canvas that is finally written as a PNG. Later drawing overwrites
// earlier pixels, so each strip lays its background first and its marks last.
constexpr int32_t kLabelW = 36;
constexpr int32_t kLevelH = 48;
constexpr int32_t kSpectrumH = 72;
// 48 + 2 + 72 + 12 = 134 pixels: the 2 separates the strips, the 12 holds the time marks and the
// gap to the next panel.
constexpr int32_t kPanelH = kLevelH + 2 + kSpectrumH + 12;
constexpr int32_t kMargin = 8;
constexpr double kLowHz = 40, kHighHz = 16000;
constexpr double kFloorDb = -66; // darkest shade of the spectrogram

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kPage = {16, 16, 22}, kStrip = {30, 30, 40}, kGuide = {70, 70, 84}, kLimit = {210, 60, 60};
constexpr Rgb kWave = {50, 120, 140}, kLevel = {150, 230, 240}, kLabel = {230, 230, 230};

struct Canvas {
    int32_t w, h;
    std::vector<uint8_t> rgb;
    // The members w and h are declared before rgb and set by the time fill runs, which needs them
    // for the bounds test in put.
    Canvas(int32_t w_, int32_t h_) : w(w_), h(h_), rgb((size_t)w_ * h_ * 3) { fill(0, 0, w, h, kPage); }
    void put(int32_t x, int32_t y, Rgb c) {
        // Clipping here lets the drawing functions pass coordinates beyond the edge without checks
        // of their own.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t *p = &rgb[((size_t)y * w + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    void fill(int32_t x, int32_t y, int32_t fw, int32_t fh, Rgb c) {
        for (int32_t j = 0; j < fh; j++)
            for (int32_t i = 0; i < fw; i++)
                put(x + i, y + j, c);
    }
};

void draw_number(Canvas &c, int32_t x, int32_t y, int32_t scale, int32_t value) {
    char text[12];
    int32_t len = 0;
    // Digits come out lowest first and are read back from the end below: 12 is stored as '2', '1'.
    // Testing after the first pass lets 0 still draw one digit.
    do {
        text[len++] = (char)('0' + value % 10);
        value /= 10;
    } while (value > 0 && len < 11);
    for (int32_t k = 0; k < len; k++) {
        const uint8_t *rows = digit_rows(text[len - 1 - k] - '0');
        for (int32_t j = 0; j < 5; j++)
            for (int32_t i = 0; i < 3; i++)
                if (rows[j] >> (2 - i) & 1)
                    c.fill(x + (k * 4 + i) * scale, y + j * scale, scale, scale, kLabel);
    }
}

// Black through blue, red and orange to pale yellow.
Rgb heat(double v) {
    static const Rgb stops[] = {{0, 0, 0}, {24, 20, 110}, {180, 30, 90}, {240, 140, 30}, {255, 250, 200}};
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    double at = v * 4;
    // At v = 1 the position is 4, which has no stop after it, so the last pair is used with f = 1.
    // For v = 0.625 the position is 2.5, halfway between stops 2 and 3: {210, 85, 60}.
    int32_t i = at >= 4 ? 3 : (int32_t)at;
    double f = at - i;
    const Rgb &a = stops[i], &b = stops[i + 1];
    return {(uint8_t)(a.r + (b.r - a.r) * f), (uint8_t)(a.g + (b.g - a.g) * f), (uint8_t)(a.b + (b.b - a.b) * f)};
}

// Rows are equal ratios apart, about 1.088 each, from 40 Hz at row 0 to 16000 Hz at row 71.
double row_hz(int32_t row) { return kLowHz * pow(kHighHz / kLowHz, (double)row / (kSpectrumH - 1)); }

// Half full scale fills half the strip's height each way.
int32_t level_y(int32_t top, double fraction) {
    int32_t half = kLevelH / 2;
    int32_t y = top + half - (int32_t)lrint(fraction * half);
    // A fraction of -1 lands on top + 48, one row below the strip, and is pulled back to top + 47.
    return y < top ? top : y > top + kLevelH - 1 ? top + kLevelH - 1 : y;
}

// The time axis: milliseconds a pixel and the strips' width in pixels.
struct TimeScale {
    int32_t ms_per_px, width, span_ms;
    size_t samples_per_px() const { return (size_t)AUDIO_RATE * ms_per_px / 1000; }
};

// The wave's extent and its RMS in each column, and the limiter's threshold dotted.
void draw_level(Canvas &c, int32_t x0, int32_t top, const std::vector<int16_t> &s, const TimeScale &t) {
    c.fill(x0, top, t.width, kLevelH, kStrip);
    size_t per = t.samples_per_px();
    for (int32_t col = 0; col < t.width; col++) {
        size_t from = col * per, to = from + per;
        // A sound shorter than the longest leaves the rest of its strip as background. The check
        // also ensures at least one sample in the column, so the mean below never divides by zero.
        if (from >= s.size())
            break;
        to = to > s.size() ? s.size() : to;
        // Starting both at 0 makes the drawn extent reach the centre line even when all samples in
        // the column have one sign.
        int32_t lo = 0, hi = 0;
        double sum = 0;
        for (size_t i = from; i < to; i++) {
            lo = s[i] < lo ? s[i] : lo;
            hi = s[i] > hi ? s[i] : hi;
            sum += (double)s[i] * s[i];
        }
        double rms = sqrt(sum / (double)(to - from)) / 32767.0;
        for (int32_t y = level_y(top, hi / 32767.0); y <= level_y(top, lo / 32767.0); y++)
            c.put(x0 + col, y, kWave);
        // Drawn after the wave so that the RMS band, mirrored around the centre, shows on top of
        // it.
        for (int32_t y = level_y(top, rms); y <= level_y(top, -rms); y++)
            c.put(x0 + col, y, kLevel);
    }
    double limit = SOUND_LIMIT / 32767.0;
    for (int32_t col = 0; col < t.width; col += 4) {
        c.put(x0 + col, level_y(top, limit), kLimit);
        c.put(x0 + col, level_y(top, -limit), kLimit);
    }
}

// The window for a band is about eight of its cycles, within 6 and 93 ms.
int32_t band_window(double hz) {
    // Low bands need long windows to be told apart, high ones short windows to follow time. At
    // 44100 Hz, 100 Hz gets 3528 samples, 40 Hz is cut from 8820 to 4096, and 16 kHz is raised
    // from 22 to 256.
    int32_t n = (int32_t)(8.0 * AUDIO_RATE / hz);
    return n < 256 ? 256 : n > 4096 ? 4096 : n;
}

void draw_spectrum(Canvas &c, int32_t x0, int32_t top, const std::vector<int16_t> &s, const TimeScale &t) {
    c.fill(x0, top, t.width, kSpectrumH, kStrip);
    int64_t per = (int64_t)t.samples_per_px();
    int32_t cols = (int32_t)((s.size() + per - 1) / per);
    cols = cols > t.width ? t.width : cols;
    for (int32_t col = 0; col < cols; col++)
        for (int32_t row = 0; row < kSpectrumH; row++) {
            double hz = row_hz(row);
            // The window is centred on the middle of the column and may reach into its neighbours
            // when it is wider than one.
            double a = band_amplitude(s, col * per + per / 2, band_window(hz), hz, AUDIO_RATE);
            double db = a > 0 ? 20 * log10(a) : -200;
            // Row 0 is the lowest frequency and goes at the bottom. 0 dB gives heat 1, -33 dB
            // gives 0.5, and -66 dB or less gives black.
            c.put(x0 + col, top + kSpectrumH - 1 - row, heat(1.0 - db / kFloorDb));
        }
    // Frequency marks at 100 Hz, 1 kHz and 10 kHz; time marks every 100 ms, longer every 500 ms.
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // The inverse of row_hz, and it must follow any change there: 1 kHz gives log(25) /
        // log(400) * 71, so row 38.
        int32_t row = (int32_t)lrint(log(hz / kLowHz) / log(kHighHz / kLowHz) * (kSpectrumH - 1));
        c.fill(x0 - 4, top + kSpectrumH - 1 - row, 3, 1, kGuide);
    }
    for (int32_t ms = 0; ms <= t.span_ms; ms += 100)
        c.fill(x0 + ms / t.ms_per_px, top + kSpectrumH + 1, 1, ms % 500 ? 2 : 5, kGuide);
}

} // namespace

int32_t write_sound_sheet(const std::vector<int32_t> &effects, int32_t ms_per_px, const char *path, char *msg,
                          size_t n) {
    std::vector<std::vector<int16_t>> sounds;
    size_t longest = 0;
    for (int32_t e : effects) {
        sounds.push_back(render_one_effect(e));
        longest = sounds.back().size() > longest ? sounds.back().size() : longest;
    }
    TimeScale t;
    t.ms_per_px = ms_per_px;
    // Rounded up to a full 100 ms so the axis ends on a time mark: 1234 ms becomes 1300. The extra
    // pixel in the width below gives that last mark a column, 326 in all at 4 ms a pixel.
    t.span_ms = (int32_t)((longest * 1000 / AUDIO_RATE + 99) / 100 * 100);
    t.width = t.span_ms / ms_per_px + 1;

    int32_t columns = effects.size() > 10 ? 2 : 1;
    int32_t rows = (int32_t)(effects.size() + columns - 1) / columns;
    int32_t column_w = kLabelW + t.width + kMargin;
    // An empty list still gets a canvas one panel high; the loop below then doesn't run, so it
    // never divides by a row count of 0.
    Canvas c(kMargin + columns * column_w, kMargin + (rows > 0 ? rows : 1) * kPanelH);
    for (size_t k = 0; k < effects.size(); k++) {
        // Panels fill the left column downwards first: with 19 effects there are 10 rows, and
        // index 12 lands in column 1, row 2.
        int32_t x = kMargin + (int32_t)(k / rows) * column_w, y = kMargin + (int32_t)(k % rows) * kPanelH;
        draw_number(c, x, y + 4, 3, effects[k]);
        draw_level(c, x + kLabelW, y, sounds[k], t);
        draw_spectrum(c, x + kLabelW, y + kLevelH + 2, sounds[k], t);
    }
    return image_write_png(path, c.rgb.data(), c.w, c.h, msg, n);
}
