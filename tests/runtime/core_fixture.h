// Shared set-up for the runtime core tests: a reset machine with known sheets.
#pragma once
#include <gtest/gtest.h>
#include <set>
#include <stdint.h>
#include <utility>
#include <vector>
#include "game/host/zol.h"
#include "runtime/core/runtime.h"

// Sheet 0: every pixel non-zero except where (u + v) % 4 == 0; sheet 1: all
// pixels non-zero, another pattern, so a copy shows which sheet it came from.
inline uint8_t sheet_pixel(int32_t bank, int64_t u, int64_t v) {
    if (bank == 0) {
        return (u + v) % 4 == 0 ? 0 : static_cast<uint8_t>(1 + (u * 3 + v * 5) % 250);
    }
    return static_cast<uint8_t>(1 + (u * 7 + v * 11) % 200);
}

using Pixels = std::set<std::pair<int32_t, int32_t>>;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> sheet(RT_SHEET_SIZE * RT_SHEET_SIZE);
        for (int32_t bank = 0; bank < RT_SHEETS; bank++) {
            for (int32_t v = 0; v < RT_SHEET_SIZE; v++) {
                for (int32_t u = 0; u < RT_SHEET_SIZE; u++) {
                    sheet[v * RT_SHEET_SIZE + u] = sheet_pixel(bank, u, v);
                }
            }
            rt_set_sheet(bank, sheet.data());
        }
        rt_reset();
        rt_set_sound(nullptr);
        rt_set_demo(nullptr, 0);
    }

    static int16_t sprite(int32_t x, int32_t y) { return rt_sprites()[y * RT_SCREEN_W + x]; }
    static uint8_t background(int32_t x, int32_t y) { return rt_background()[y * RT_SCREEN_W + x]; }

    // Every sprite pixel drawn this frame.
    static Pixels drawn_sprites() {
        Pixels out;
        for (int32_t y = 0; y < RT_SCREEN_H; y++) {
            for (int32_t x = 0; x < RT_SCREEN_W; x++) {
                if (sprite(x, y) != RT_SPRITE_EMPTY) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }
};
