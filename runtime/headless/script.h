// Input scripts for the headless runner: touches per run of frames, and host pauses.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

// The panel on one frame, and whether the host starts a pause before it.
struct FrameInput {
    int32_t pressed;
    int32_t x, y;
    bool pause;
};

// One line's run of frames: the touch moves in a straight line from the first
// position to the last (a still touch has both the same).
struct ScriptRun {
    int64_t first; // frame the run begins on
    int32_t count;
    int32_t pressed;
    int32_t x1, y1, x2, y2;
    bool pause; // the host pause starts before the run's first frame
};

struct Script {
    std::vector<ScriptRun> runs; // in frame order, back to back from frame 0
    int64_t length = 0;          // frames past the end are untouched
    bool pause_at_end = false;   // a pause line after the last frame
};

// What the script asks for on a frame, the untouched panel past its end.
FrameInput script_frame(const Script &script, size_t frame);

// Parses script text; on a bad line returns false with "NAME:LINE: reason" in error.
bool parse_script(const std::string &text, const char *name, Script *script, std::string *error);

constexpr size_t SCRIPT_MAX_BYTES = 16u << 20; // the largest script file read

// Reads and parses a file; "-" reads standard input. A file that is not a regular one (a pipe, a
// device) or larger than SCRIPT_MAX_BYTES is refused before it is read.
bool load_script(const char *path, Script *script, std::string *error);

// A whole signed 32-bit number in the one number syntax (runtime/common/number.h).
bool parse_int32(const std::string &word, int32_t *value);
