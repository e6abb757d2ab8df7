// GIF's LZW with a choice of two codes a pixel: the longest string the table has wins.
#include "runtime/image/gif_lzw.h"

#include <string.h>

namespace {

// Codes are at most 12 bits; the table is started afresh before its last code would be taken.
constexpr int32_t LZW_MAX_BITS = 12;
constexpr int32_t LZW_FULL = (1 << LZW_MAX_BITS) - 1;

// Codes packed least significant bit first, as GIF reads them.
struct CodeOut {
    std::vector<uint8_t> *out;
    uint32_t bits_held = 0;
    int32_t held = 0;
    void put(int32_t code, int32_t width) {
        bits_held |= (uint32_t)code << held;
        held += width;
        while (held >= 8) {
            out->push_back((uint8_t)bits_held);
            bits_held >>= 8;
            held -= 8;
        }
    }
    void finish() {
        if (held > 0)
            out->push_back((uint8_t)bits_held);
    }
};

} // namespace

void gif_lzw(const uint8_t *want, const uint8_t *alt, size_t count, int32_t min_bits, std::vector<uint8_t> *out,
             std::vector<uint16_t> *strings) {
    // The strings so far: (*strings)[code << min_bits | pixel] is the code of the string one pixel
    // longer, 0 for none (no longer string has a code that low). A code's row is emptied as it is
    // given out, so a fresh table costs only its single pixels' rows.
    const int32_t clear = 1 << min_bits, end = clear + 1;
    strings->resize((size_t)(LZW_FULL + 1) << min_bits);
    uint16_t *longer = strings->data();
    auto empty_rows = [&](int32_t first, int32_t rows) {
        memset(&longer[(size_t)first << min_bits], 0, ((size_t)rows << min_bits) * sizeof *longer);
    };
    out->clear();
    CodeOut codes{out};
    int32_t next = end + 1, width = min_bits + 1;
    // A code goes out as wide as the reader expects it: the reader widens its codes one code after
    // the table reaches the next power of two, as it learns each string one code late.
    auto emit = [&](int32_t code) {
        codes.put(code, width);
        if (next >= (1 << width) && width < LZW_MAX_BITS)
            width++;
    };
    empty_rows(0, clear);
    emit(clear);
    int32_t string = want[0];
    for (size_t i = 1; i < count; i++) {
        const uint16_t *row = &longer[(size_t)string << min_bits];
        int32_t to = row[want[i]];
        if (to == 0)
            to = row[alt[i]];
        if (to != 0) {
            string = to;
            continue;
        }
        emit(string);
        if (next >= LZW_FULL) {
            emit(clear);
            empty_rows(0, clear);
            next = end + 1;
            width = min_bits + 1;
        } else {
            longer[(size_t)string << min_bits | want[i]] = (uint16_t)next;
            empty_rows(next++, 1);
        }
        string = want[i];
    }
    emit(string);
    emit(end);
    codes.finish();
}
