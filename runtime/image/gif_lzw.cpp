// GIF's LZW with a choice of two codes a pixel: the longest string the table has wins.
#include "runtime/image/gif_lzw.h"

#include <string.h>

namespace {

// Codes are at most 12 bits; the table is started afresh before its last code would be taken.
constexpr int32_t LZW_MAX_BITS = 12;
constexpr int32_t LZW_FULL = (1 << LZW_MAX_BITS) - 1;
constexpr int32_t SLOT_BITS = 13; // twice the codes: short probes
constexpr uint32_t SLOTS = 1u << SLOT_BITS;

// The strings so far: (string's code, next pixel) -> the longer string's code.
struct Strings {
    uint32_t key[SLOTS]; // (code << 8 | pixel) + 1; 0 for a free slot
    uint16_t code[SLOTS];
    void clear() { memset(key, 0, sizeof key); }
    static uint32_t slot(uint32_t k) { return (k * 2654435761u) >> (32 - SLOT_BITS); }
    int32_t find(int32_t prefix, uint8_t pixel) const {
        const uint32_t k = ((uint32_t)prefix << 8 | pixel) + 1;
        for (uint32_t s = slot(k);; s = (s + 1) & (SLOTS - 1)) {
            if (key[s] == k)
                return code[s];
            if (key[s] == 0)
                return -1;
        }
    }
    void add(int32_t prefix, uint8_t pixel, int32_t c) {
        const uint32_t k = ((uint32_t)prefix << 8 | pixel) + 1;
        uint32_t s = slot(k);
        while (key[s] != 0)
            s = (s + 1) & (SLOTS - 1);
        key[s] = k;
        code[s] = (uint16_t)c;
    }
};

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

void gif_lzw(const uint8_t *want, const uint8_t *alt, size_t count, int32_t min_bits, std::vector<uint8_t> *out) {
    static thread_local Strings strings;
    out->clear();
    CodeOut codes{out};
    const int32_t clear = 1 << min_bits, end = clear + 1;
    int32_t next = end + 1, width = min_bits + 1;
    // A code goes out as wide as the reader expects it: the reader widens its codes one code after
    // the table reaches the next power of two, as it learns each string one code late.
    auto emit = [&](int32_t code) {
        codes.put(code, width);
        if (next >= (1 << width) && width < LZW_MAX_BITS)
            width++;
    };
    strings.clear();
    emit(clear);
    int32_t string = want[0];
    for (size_t i = 1; i < count; i++) {
        int32_t longer = strings.find(string, want[i]);
        if (longer < 0 && alt[i] != want[i])
            longer = strings.find(string, alt[i]);
        if (longer >= 0) {
            string = longer;
            continue;
        }
        emit(string);
        if (next >= LZW_FULL) {
            emit(clear);
            strings.clear();
            next = end + 1;
            width = min_bits + 1;
        } else {
            strings.add(string, want[i], next++);
        }
        string = want[i];
    }
    emit(string);
    emit(end);
    codes.finish();
}
