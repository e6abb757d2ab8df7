// The replay's CRC-32 gives zlib's value on empty, short, long and every-byte inputs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>
#include "runtime/replay/crc32.h"

TEST(ReplayCrc32, MatchesZlib) {
    std::vector<std::vector<uint8_t>> inputs = {{}, {0}, {0xFF}, {'1', '2', '3', '4', '5', '6', '7', '8', '9'}};
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    inputs.push_back(all);
    std::vector<uint8_t> long_input(100000);
    for (size_t i = 0; i < long_input.size(); ++i)
        long_input[i] = static_cast<uint8_t>(i * 7919u >> 3);
    inputs.push_back(long_input);
    for (const std::vector<uint8_t> &in : inputs) {
        const uint32_t expected = static_cast<uint32_t>(crc32(0, in.data(), static_cast<uInt>(in.size())));
        EXPECT_EQ(replay_crc32(in.data(), in.size()), expected) << in.size() << " bytes";
    }
    // The check value every CRC-32 of this kind gives for "123456789".
    EXPECT_EQ(replay_crc32(inputs[3].data(), inputs[3].size()), 0xCBF43926u);
}
