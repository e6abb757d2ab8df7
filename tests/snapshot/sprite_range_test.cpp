// The saved sprite layer's range check: every kernel the processor has finds a single pixel out of
// range wherever it lies, passes the range's own ends, and reads the layer at any alignment.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "runtime/core/core_state.h"
#include "runtime/snapshot/sprite_range.h"

namespace {

struct Case {
    const char *what;
    int32_t at;    // the pixel set, or -1 for none
    int16_t value; // what it is set to
    bool in_range;
};

const Case kCases[] = {
    {"an empty layer", -1, 0, true},
    {"the top colour in the first pixel", 0, 255, true},
    {"the top colour in the last pixel", RT_PIXELS - 1, 255, true},
    {"one past the top in the first pixel", 0, 256, false},
    {"one past the top in the last pixel", RT_PIXELS - 1, 256, false},
    {"one below empty in a middle pixel", RT_PIXELS / 2 + 3, -2, false},
    {"the lowest 16-bit value in the last pixel", RT_PIXELS - 1, INT16_MIN, false},
    {"the highest 16-bit value in the second pixel", 1, INT16_MAX, false},
    {"colour 0 in the pixel before the last", RT_PIXELS - 2, 0, true},
    {"a 9-bit value in the first pixel", 0, 511, false},
    {"a large negative value in a middle pixel", RT_PIXELS / 3, -300, false},
};

// The layer as a snapshot holds it: two bytes a pixel, starting offset bytes into the buffer.
std::vector<uint8_t> layer_bytes(const Case &c, size_t offset) {
    std::vector<int16_t> pixels(RT_PIXELS, RT_SPRITE_EMPTY);
    for (int32_t i = 0; i < RT_PIXELS; i += 7)
        pixels[i] = (int16_t)(i % 256);
    if (c.at >= 0)
        pixels[c.at] = c.value;
    std::vector<uint8_t> bytes(offset + sizeof(int16_t) * RT_PIXELS);
    std::memcpy(bytes.data() + offset, pixels.data(), sizeof(int16_t) * RT_PIXELS);
    return bytes;
}

TEST(SpriteRange, EveryKernelFindsAPixelOutOfRangeAnywhere) {
    int32_t kernels = 0;
    for (int32_t p = 0; p < RT_COPY_PATH_COUNT; p++) {
        const RtCopyPath path = static_cast<RtCopyPath>(p);
        if (!rt_copy_path_supported(path))
            continue;
        kernels++;
        for (const Case &c : kCases) {
            for (size_t offset : {0, 1, 3}) {
                const std::vector<uint8_t> bytes = layer_bytes(c, offset);
                EXPECT_EQ(sprite_layer_in_range_by(path, bytes.data() + offset), c.in_range)
                    << rt_copy_path_name(path) << ": " << c.what << ", " << offset << " bytes in";
            }
        }
    }
    EXPECT_GT(kernels, 0);
}

TEST(SpriteRange, AnUnsupportedPathPassesNothing) {
    const std::vector<uint8_t> bytes = layer_bytes(kCases[0], 0);
    EXPECT_FALSE(sprite_layer_in_range_by(RT_COPY_PATH_COUNT, bytes.data()));
    for (int32_t p = 0; p < RT_COPY_PATH_COUNT; p++) {
        const RtCopyPath path = static_cast<RtCopyPath>(p);
        if (!rt_copy_path_supported(path)) {
            EXPECT_FALSE(sprite_layer_in_range_by(path, bytes.data())) << rt_copy_path_name(path);
        }
    }
}

} // namespace
