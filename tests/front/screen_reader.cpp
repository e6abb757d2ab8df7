// Reading a frame's recorded host calls back as screen content.
#include "tests/front/screen_reader.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/scene/scene.h"

// Turns the host calls recorded for the latest frame into texts, wipe steps and sounds, and starts
// and steers the module for the tests. Each reader works on a fresh copy of the call list, so a
// question about a frame must be asked before the next one runs. The indices returned by the find
// and wipe functions refer to that same list, so comparing them tells what was drawn over what.
std::vector<RtCall> frame_calls(void) {
    size_t n = 0;
    const RtCall *list = rt_calls(&n);
    return std::vector<RtCall>(list, list + n);
}

// Arguments 1 and 2 are the source position, 3 and 4 the size, 5 and 6 the target. Font cells lie
// in the top 32 pixel rows of the source, on a grid of 8.
static bool is_glyph(const RtCall &c, RtOp op) {
    return c.op == op && c.args[0] == 0 && c.args[3] == 8 && c.args[4] == 8 && c.args[2] < 32 && c.args[1] % 8 == 0 &&
           c.args[2] % 8 == 0;
}

// Cells run 32 to a row and begin with the space. Source (8, 8) is cell 1 + 32 = 33, and 33 + 32 =
// 65 is 'A'. Cells 96 to 127 wrap round to codes 0 to 31.
static char glyph_char(const RtCall &c) {
    int32_t cell = c.args[1] / 8 + 32 * (c.args[2] / 8);
    return (char)((cell + 32) % 128);
}

std::vector<ScreenText> frame_texts(RtOp op) {
    std::vector<RtCall> list = frame_calls();
    std::vector<ScreenText> out;
    bool open = false;
    for (size_t i = 0; i < list.size(); i++) {
        const RtCall &c = list[i];
        if (!is_glyph(c, op)) {
            open = false;
            continue;
        }
        ScreenText *last = open ? &out.back() : nullptr;
        // A run goes on only if the glyph sits where the last one ended: after "SC" at x 8 the
        // next must be at 24. Any other call in between closes it, so the glyphs of a run are also
        // consecutive calls.
        if (last && c.args[6] == last->y && c.args[5] == last->x + 8 * (int32_t)last->text.size()) {
            last->text += glyph_char(c);
        } else {
            out.push_back({op, c.args[5], c.args[6], std::string(1, glyph_char(c)), i});
            open = true;
        }
    }
    return out;
}

int32_t find_text(int32_t x, int32_t y, const std::string &text, RtOp op) {
    for (const ScreenText &t : frame_texts(op)) {
        int32_t offset = x - t.x;
        if (t.y != y || offset < 0 || offset % 8 != 0) {
            continue;
        }
        size_t at = (size_t)offset / 8;
        if (at + text.size() <= t.text.size() && t.text.compare(at, text.size(), text) == 0) {
            // Consecutive calls make this index exact: START looked up at x 120 in GAME START at x
            // 80 has offset 40, so it begins five calls after the run does.
            return (int32_t)(t.first_call + at);
        }
    }
    return -1;
}

bool shows_text(int32_t x, int32_t y, const std::string &text, RtOp op) { return find_text(x, y, text, op) >= 0; }

int32_t find_call(RtOp op, std::initializer_list<int32_t> args) {
    std::vector<RtCall> list = frame_calls();
    for (size_t i = 0; i < list.size(); i++) {
        const RtCall &c = list[i];
        if (c.op != op || c.argc != (int32_t)args.size()) {
            continue;
        }
        if (std::equal(args.begin(), args.end(), c.args)) {
            return (int32_t)i;
        }
    }
    return -1;
}

bool has_call(RtOp op, std::initializer_list<int32_t> args) { return find_call(op, args) >= 0; }

std::vector<RtCall> calls_of(RtOp op) {
    std::vector<RtCall> out;
    for (const RtCall &c : frame_calls()) {
        if (c.op == op) {
            out.push_back(c);
        }
    }
    return out;
}

static bool is_wipe_tile(const RtCall &c) {
    return c.op == RT_OP_PUTSP && c.args[0] == 0 && c.args[3] == 16 && c.args[4] == 16 && c.args[2] >= 184;
}

std::vector<int32_t> wipe_steps(void) {
    std::vector<int32_t> steps;
    int32_t stamps = 0;
    for (const RtCall &c : frame_calls()) {
        if (!is_wipe_tile(c)) {
            continue;
        }
        // A wipe is 300 stamps of one tile from (0, 0) to (224, 304).
        if (c.args[5] == 0 && c.args[6] == 0) {
            stamps = 0;
        }
        if (++stamps == 300) {
            // The source position gives the step, 16 tiles to a row from y 184: source (16, 200)
            // is 1 + 16 = 17. A wipe that stops short of 300 stamps adds nothing.
            steps.push_back(c.args[1] / 16 + 16 * ((c.args[2] - 184) / 16));
        }
    }
    return steps;
}

int32_t first_wipe_call(void) {
    std::vector<RtCall> list = frame_calls();
    for (size_t i = 0; i < list.size(); i++) {
        if (is_wipe_tile(list[i]))
            return (int32_t)i;
    }
    return -1;
}

int32_t last_wipe_call(void) {
    std::vector<RtCall> list = frame_calls();
    for (size_t i = list.size(); i-- > 0;) {
        if (is_wipe_tile(list[i]))
            return (int32_t)i;
    }
    return -1;
}

static std::vector<int32_t> first_args(RtOp op) {
    std::vector<int32_t> out;
    for (const RtCall &c : calls_of(op)) {
        out.push_back(c.args[0]);
    }
    return out;
}

std::vector<int32_t> effects(void) { return first_args(RT_OP_EFF); }
std::vector<int32_t> mutes(void) { return first_args(RT_OP_SETMUTE); }

std::string status_line(void) {
    for (const ScreenText &t : frame_texts(RT_OP_PUTSP)) {
        // rfind from position 0 is a prefix test. If the line is drawn twice in a frame, the first
        // one is returned.
        if (t.x == 8 && t.y == 3 && t.text.rfind("SC", 0) == 0) {
            return t.text;
        }
    }
    return "";
}

void FrontTest::SetUp() {
    ModuleTest::SetUp();
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
}

void FrontTest::restart(void) {
    rt_reset();
    rt_set_recording(1);
    // The state has to be cleared before the start, since starting loads the saved files into it.
    reset_module_state();
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
}

void FrontTest::enter(int32_t scene, uint16_t frame) {
    g_scene = scene;
    g_frame = frame;
}

// The frame that changes the scene is counted too. If the module is already in another scene, no
// frame runs and the result is 0.
int32_t FrontTest::run_until_leaves(int32_t scene, int32_t limit) {
    int32_t n = 0;
    while (g_scene == scene && n < limit) {
        this->frame();
        n++;
    }
    return n;
}

// The file holds four 32-bit values in this order, and takes effect at the next restart().
void FrontTest::write_config(int32_t sound, int32_t input, int32_t guide, int32_t quick_retry) const {
    int32_t values[4] = {sound, input, guide, quick_retry};
    write_file("CONFIG.DAT", std::string((const char *)values, sizeof values));
}
