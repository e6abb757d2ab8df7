// Battle test support: a fresh battle, frames, sweeps, and host calls described for comparison.
#pragma once
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "game/battle/battle.h"
#include "runtime/core/runtime.h"
#include "tests/support/module_state.h"

// "zol_putSP 0,48,80,24,16,240,130": the operation and its arguments, no result.
std::string describe(const RtCall &call);
std::string call_of(RtOp op, std::initializer_list<int32_t> args = {});
// The described calls recorded since the last rt_begin_frame.
std::vector<std::string> recorded(void);
// True when needle occurs as a contiguous run inside hay.
bool contains_run(const std::vector<std::string> &hay, const std::vector<std::string> &needle);

class BattleTest : public ModuleTest {
protected:
    void SetUp() override;

    // One battle frame with the panel as given, recorded from a fresh frame.
    void battle_frame(int32_t pressed = 0, int32_t x = 0);
    // The first n numbers of the random sequence; the sequence is restarted
    // afterwards, so the battle draws them again from the first.
    static std::vector<int32_t> sequence(int32_t n);
    // The calls that put_text or draw_status makes on their own.
    static std::vector<std::string> text_calls(int32_t x, int32_t y, const char *text);
    static std::vector<std::string> status_calls(void);
    // Places a live enemy of the given type without the spawner's draws.
    static Actor &place_enemy(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t w = 16, int32_t h = 16);
    static Charge &place_charge(int32_t slot, int32_t x, int32_t y);
    static int32_t live_particles(void);
    static int32_t live_explosions(void);
};
