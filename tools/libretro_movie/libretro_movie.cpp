// talven-libretro-movie: an input movie that RetroArch plays into the core, from a recorded movie's start and a script.
// Usage: talven-libretro-movie SCRIPT START.bsv FRAMES OUT.bsv
//
// RetroArch's movie playback answers each input_state call of the core with the next 16-bit value
// of the file, after a header and the state the movie starts from. The core makes the same 13 reads
// every frame, in the order of kReads. START.bsv is a movie RetroArch recorded of the core (for one
// frame): its header and start state are kept, the script's frames follow.
//
// Script lines, one run of frames each ('#' starts a comment), the touch lines as the headless
// runner reads them:
//   COUNT up                 nothing touched
//   COUNT down X Y           the pointer pressed on screen pixel (X, Y)
//   tap X Y                  one frame pressed there, one released
//   COUNT pad BUTTON...      the pad's buttons held: up down left right a b start
#include <sstream>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "runtime/common/number.h"
#include "runtime/common/output_file.h"
#include "runtime/common/whole_file.h"
#include "runtime/core/runtime.h"
#include "runtime/libretro/finger.h"

namespace {

enum Read { UP, DOWN, LEFT, RIGHT, A, B, START, STICK_X, STICK_Y, POINTER_X, POINTER_Y, POINTER_PRESSED, MOUSE_LEFT };
constexpr Read kReads[] = {
    UP, DOWN, LEFT, RIGHT, A, B, START, STICK_X, STICK_Y, POINTER_X, POINTER_Y, POINTER_PRESSED, MOUSE_LEFT};
constexpr size_t kHeaderBytes = 16; // magic, content checksum, reserved, state size
constexpr const char *kButtons[] = {"up", "down", "left", "right", "a", "b", "start"};

struct Frame {
    int16_t values[sizeof kReads / sizeof kReads[0]];
};

int fail(const std::string &why) {
    fprintf(stderr, "talven-libretro-movie: %s\n", why.c_str());
    return 2;
}

// The script and the start movie: a recorded movie holds the core's state, well under this.
constexpr size_t kInputLimit = 64u << 20;

bool read_file(const char *path, const char *what, std::string *bytes, char *message, size_t size) {
    std::vector<uint8_t> read;
    if (read_whole_file(path, what, {kInputLimit, 0, 0}, &read, message, size) != WHOLE_FILE_READ)
        return false;
    bytes->assign(read.begin(), read.end());
    return true;
}

bool number(const std::string &word, int64_t lo, int64_t hi, int64_t *out) {
    return parse_number(word.c_str(), word.size(), lo, hi, out) != 0;
}

// Appends the frames of one line; the pointer stays where it was last pressed.
bool parse_line(const std::string &text, Frame *pointer, std::vector<Frame> *frames, std::string *error) {
    std::istringstream in(text.substr(0, text.find('#')));
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    if (w.empty())
        return true;
    int64_t count = 1, x = 0, y = 0;
    Frame f{};
    auto at = [&](size_t i) {
        if (w.size() != i + 2 || !number(w[i], 0, RT_SCREEN_W - 1, &x) || !number(w[i + 1], 0, RT_SCREEN_H - 1, &y))
            return false;
        pointer->values[POINTER_X] = static_cast<int16_t>(screen_to_pointer(int32_t(x), RT_SCREEN_W));
        pointer->values[POINTER_Y] = static_cast<int16_t>(screen_to_pointer(int32_t(y), RT_SCREEN_H));
        return true;
    };
    if (w[0] == "tap") {
        if (!at(1))
            return *error = "tap takes X Y on the screen", false;
        f = *pointer;
        f.values[POINTER_PRESSED] = 1;
        frames->push_back(f);
        f.values[POINTER_PRESSED] = 0;
        frames->push_back(f);
        return true;
    }
    if (w.size() < 2 || !number(w[0], 1, 1000000, &count))
        return *error = "a line starts with a frame count or tap", false;
    f = *pointer;
    if (w[1] == "down") {
        if (!at(2))
            return *error = "down takes X Y on the screen", false;
        f = *pointer;
        f.values[POINTER_PRESSED] = 1;
    } else if (w[1] == "pad") {
        for (size_t i = 2; i < w.size(); ++i) {
            size_t b = 0;
            while (b < 7 && w[i] != kButtons[b])
                b++;
            if (b == 7)
                return *error = "no pad button " + w[i], false;
            f.values[b] = 1;
        }
    } else if (w[1] != "up" || w.size() != 2) {
        return *error = "unknown line", false;
    }
    frames->insert(frames->end(), static_cast<size_t>(count), f);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5)
        return fail("usage: talven-libretro-movie SCRIPT START.bsv FRAMES OUT.bsv");
    std::string text, start;
    char message[512];
    if (!read_file(argv[1], "script", &text, message, sizeof message) ||
        !read_file(argv[2], "movie", &start, message, sizeof message))
        return fail(message);
    uint32_t state_size = 0;
    if (start.size() < kHeaderBytes || start.compare(0, 4, "BSV1") != 0)
        return fail(std::string("not a movie: ") + argv[2]);
    memcpy(&state_size, start.data() + 12, sizeof state_size);
    if (start.size() < kHeaderBytes + state_size)
        return fail("the movie's start state is cut short");
    int64_t total = 0;
    if (!number(argv[3], 1, 100000000, &total))
        return fail("FRAMES must be a positive number");

    std::vector<Frame> frames;
    Frame pointer{};
    std::istringstream lines(text);
    int line_no = 0;
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        line_no++;
        if (!parse_line(line, &pointer, &frames, &error))
            return fail(std::string(argv[1]) + ":" + std::to_string(line_no) + ": " + error);
    }
    frames.resize(static_cast<size_t>(total), pointer); // after the script: nothing pressed

    std::string out = start.substr(0, kHeaderBytes + state_size);
    for (const Frame &f : frames) {
        for (Read r : kReads) {
            out.push_back(static_cast<char>(f.values[r] & 0xFF));
            out.push_back(static_cast<char>((f.values[r] >> 8) & 0xFF));
        }
    }
    if (!output_write_whole(argv[4], out.data(), out.size(), message, sizeof message))
        return fail(message);
    return 0;
}
