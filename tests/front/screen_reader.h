// Reading one frame's recorded host calls back as texts, boxes, wipe steps and sounds.
#pragma once
#include <initializer_list>
#include <stdint.h>
#include <string>
#include <vector>

#include "runtime/core/runtime.h"
#include "tests/support/module_state.h"

// A run of 8 x 8 font cells copied side by side on one layer.
struct ScreenText {
    RtOp op; // RT_OP_PUTSP (sprite layer) or RT_OP_PUTBG2 (background layer)
    int32_t x;
    int32_t y;
    std::string text;
    size_t first_call; // index of its first glyph in the frame's calls
};

std::vector<RtCall> frame_calls(void);
std::vector<ScreenText> frame_texts(RtOp op = RT_OP_PUTSP);
// The index of the call that starts text at (x, y) on a layer, or -1.
int32_t find_text(int32_t x, int32_t y, const std::string &text, RtOp op = RT_OP_PUTSP);
bool shows_text(int32_t x, int32_t y, const std::string &text, RtOp op = RT_OP_PUTSP);
// The index of the first call of op with exactly these arguments, or -1.
int32_t find_call(RtOp op, std::initializer_list<int32_t> args);
bool has_call(RtOp op, std::initializer_list<int32_t> args);
// Every call of op, in order.
std::vector<RtCall> calls_of(RtOp op);
// Wipe steps stamped over the whole sprite layer this frame, in order.
std::vector<int32_t> wipe_steps(void);
// Indices of the first and the last wipe-tile call of the frame, -1 if none.
int32_t first_wipe_call(void);
int32_t last_wipe_call(void);
// The arguments of every zol_eff and zol_setmute call, in order.
std::vector<int32_t> effects(void);
std::vector<int32_t> mutes(void);
// The status line as drawn this frame, or empty.
std::string status_line(void);

// A module freshly loaded and started (zol_init run) with the fixture's
// working directory; restart() loads it again, keeping the files.
class FrontTest : public ModuleTest {
protected:
    void SetUp() override;
    void restart(void);
    // Puts the module into a scene as the scene before it would hand over.
    void enter(int32_t scene, uint16_t frame = 0);
    // Runs frames untouched until the scene changes or the limit is reached;
    // returns the number of frames run.
    int32_t run_until_leaves(int32_t scene, int32_t limit);
    void write_config(int32_t sound, int32_t input, int32_t guide, int32_t quick_retry) const;
};
