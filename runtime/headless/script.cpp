// Input scripts for the headless runner: one line per run of frames, comments after '#'.
#include "runtime/headless/script.h"

#include <limits.h>
#include <sstream>
#include <stdio.h>
#include "runtime/common/number.h"
#include "runtime/common/printable.h"
#include "runtime/common/whole_file.h"

// Turns an input script into runs of frames and answers what the touch panel reads at a given
// frame. load_script fetches the text and parse_script checks it line by line, adding runs through
// add_frames, which lays them end to end from frame 0. script_frame depends on that order for its
// binary search, then frame_of works out the position inside the run.
static constexpr int64_t kMaxScriptFrames = INT32_MAX; // as many as a run can have
static const char kTooManyFrames[] = "more than 2147483647 frames in all";

// The limits given to parse_number make the narrowing cast exact. The caller's value is left alone
// on failure.
bool parse_int32(const std::string &word, int32_t *value) {
    int64_t v;
    if (!parse_number(word.data(), word.size(), INT32_MIN, INT32_MAX, &v))
        return false;
    *value = (int32_t)v;
    return true;
}

static FrameInput frame_of(const ScriptRun &r, int64_t i) {
    // Dividing by count - 1 puts the last frame exactly on the end point: 5 frames from 0 to 100
    // give 0, 25, 50, 75, 100. A single frame uses 1 to avoid dividing by zero and stays at the
    // start point.
    int64_t span = r.count > 1 ? r.count - 1 : 1;
    FrameInput f;
    f.pressed = r.pressed;
    f.x = (int32_t)(r.x1 + ((int64_t)r.x2 - r.x1) * i / span);
    f.y = (int32_t)(r.y1 + ((int64_t)r.y2 - r.y1) * i / span);
    // A pause belongs to the first frame of its run only, however long the run is.
    f.pause = r.pause && i == 0;
    return f;
}

FrameInput script_frame(const Script &script, size_t frame) {
    if ((int64_t)frame < script.length) {
        size_t lo = 0, hi = script.runs.size(); // the last run that begins at or before the frame
        // The run at lo begins at or before the frame, and hi is the end or a run that begins
        // after it. With runs beginning at 0, 10 and 30, frame 12 moves lo to 1, then hi to 2, and
        // stops at the run from 10. A frame below the length implies at least one run, so lo is
        // valid.
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            (script.runs[mid].first <= (int64_t)frame ? lo : hi) = mid;
        }
        const ScriptRun &r = script.runs[lo];
        return frame_of(r, (int64_t)frame - r.first);
    }
    FrameInput idle = {0, 0, 0, false};
    // A pause with no run after it falls on the one frame just past the script.
    if ((int64_t)frame == script.length)
        idle.pause = script.pause_at_end;
    if (!script.runs.empty()) { // the panel reports where it was last touched
        idle.x = script.runs.back().x2;
        idle.y = script.runs.back().y2;
    }
    return idle;
}

// Returns false so that a caller can report and leave in one statement.
static bool fail(std::string *error, const char *name, int line, const std::string &why) {
    *error = std::string(name) + ":" + std::to_string(line) + ": " + why;
    return false;
}

static void add_frames(Script *s, int32_t count, int32_t pressed, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       bool *pause_next) {
    // The old length is the new run's first frame, so it must be stored before the count is added.
    // The waiting pause is used up here and marks one run only. Callers check the frame limit
    // beforehand.
    s->runs.push_back({s->length, count, pressed, x1, y1, x2, y2, *pause_next});
    s->length += count;
    *pause_next = false;
}

// Builds into a local script and hands it over at the end, so an error leaves the caller's script
// as it was.
bool parse_script(const std::string &text, const char *name, Script *script, std::string *error) {
    Script s;
    bool pause_next = false;
    // A UTF-8 byte-order mark that an editor put at the start is no part of the first line.
    std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0;
    int32_t last_x = 0, last_y = 0;
    while (std::getline(lines, line)) {
        number++;
        size_t hash = line.find('#');
        // Cutting the comment before splitting lets a line hold nothing else; such lines are
        // skipped but still counted, so errors name the true line.
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;)
            w.push_back(word);
        if (w.empty())
            continue;

        // Indexed like the words, so n[2] is the value of w[2].
        std::vector<int32_t> n(w.size());
        auto numbers = [&](size_t from) {
            for (size_t i = from; i < w.size(); i++)
                if (!parse_int32(w[i], &n[i]))
                    return fail(error, name, number, "'" + printable(w[i]) + "' is not a whole number");
            return true;
        };
        if (w[0] == "pause") {
            if (w.size() != 1)
                return fail(error, name, number, "'pause' takes nothing after it");
            // Takes no frame itself; several in a row still make one pause.
            pause_next = true;
            continue;
        }
        if (w[0] == "tap") {
            // The word count is checked before n[1] and n[2] are used, so both exist.
            if (w.size() != 3)
                return fail(error, name, number, "expected 'tap X Y'");
            if (!numbers(1))
                return false;
            if (s.length + 2 > kMaxScriptFrames)
                return fail(error, name, number, kTooManyFrames);
            // One frame pressed and one released at the same spot. A waiting pause goes to the
            // pressed frame, as the first call clears it.
            add_frames(&s, 1, 1, n[1], n[2], n[1], n[2], &pause_next);
            add_frames(&s, 1, 0, n[1], n[2], n[1], n[2], &pause_next);
            last_x = n[1], last_y = n[2];
            continue;
        }
        int32_t count = 0;
        // Any first word other than "pause" or "tap" must be a count, so a misspelt command ends
        // up here too.
        if (!parse_int32(w[0], &count) || count < 1)
            return fail(error,
                        name,
                        number,
                        "expected '<count> up', '<count> down X Y', '<count> drag X1 Y1 X2 Y2', 'tap X Y' or 'pause'"
                        " (count a whole number from 1)");
        if (s.length + count > kMaxScriptFrames)
            return fail(error, name, number, kTooManyFrames);
        if (w.size() < 2)
            return fail(error, name, number, "expected 'up', 'down' or 'drag' after the count");
        if (w[1] == "up") {
            if (w.size() != 2)
                return fail(error, name, number, "'up' takes nothing after it");
            // A released panel keeps reporting the last touched position, which is 0, 0 before any
            // touch.
            add_frames(&s, count, 0, last_x, last_y, last_x, last_y, &pause_next);
        } else if (w[1] == "down") {
            if (w.size() != 4)
                return fail(error, name, number, "expected '<count> down X Y'");
            if (!numbers(2))
                return false;
            add_frames(&s, count, 1, n[2], n[3], n[2], n[3], &pause_next);
            last_x = n[2], last_y = n[3];
        } else if (w[1] == "drag") {
            if (w.size() != 6)
                return fail(error, name, number, "expected '<count> drag X1 Y1 X2 Y2'");
            if (!numbers(2))
                return false;
            add_frames(&s, count, 1, n[2], n[3], n[4], n[5], &pause_next);
            // The end of the drag is remembered, so a following "up" lets go there.
            last_x = n[4], last_y = n[5];
        } else {
            return fail(error, name, number, "unknown action '" + printable(w[1]) + "' (up, down or drag)");
        }
    }
    s.pause_at_end = pause_next;
    *script = std::move(s);
    return true;
}

bool load_script(const char *path, Script *script, std::string *error) {
    std::vector<uint8_t> bytes;
    char msg[4400];
    if (!read_whole_file(path, "script", WholeFileRules{SCRIPT_MAX_BYTES, 1, 0}, &bytes, msg, sizeof msg)) {
        *error = msg;
        return false;
    }
    // The path doubles as the name put before each error's line number.
    return parse_script(std::string(bytes.begin(), bytes.end()), path, script, error);
}
