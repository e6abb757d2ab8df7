// Writes an input movie that RetroArch plays into the core: a recorded movie's start state, then a script's touches.
// Usage: libretro_movie SCRIPT START.bsv FRAMES OUT.bsv
// RetroArch's movie playback answers each input_state call of the core with the next 16-bit value of
// the file; the core makes the same 13 reads every frame, in the order of kReads below. START.bsv is
// a movie RetroArch recorded of the core for one frame: its header and start state are kept.
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "runtime/core/runtime.h"
#include "runtime/headless/script.h"
#include "runtime/libretro/finger.h"

namespace {

enum Read { PAD, POINTER_X, POINTER_Y, POINTER_PRESSED, MOUSE_LEFT };
// Up, down, left, right, A, B, Start, the left stick's x and y, then the pointer and the mouse.
constexpr Read kReads[] = {PAD, PAD, PAD, PAD, PAD, PAD, PAD, PAD, PAD, POINTER_X, POINTER_Y, POINTER_PRESSED, MOUSE_LEFT};
constexpr size_t kHeaderBytes = 16; // magic, content checksum, reserved, state size

bool read_file(const char *path, std::vector<uint8_t> *bytes) {
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int fail(const std::string &why) {
    fprintf(stderr, "libretro_movie: %s\n", why.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) return fail("usage: libretro_movie SCRIPT START.bsv FRAMES OUT.bsv");
    Script script;
    std::string error;
    if (!load_script(argv[1], &script, &error)) return fail(error);
    std::vector<uint8_t> start;
    if (!read_file(argv[2], &start)) return fail(std::string("cannot read ") + argv[2]);
    uint32_t state_size = 0;
    if (start.size() < kHeaderBytes || memcmp(start.data(), "BSV1", 4) != 0) return fail("not a movie: " + std::string(argv[2]));
    memcpy(&state_size, start.data() + 12, sizeof state_size);
    if (start.size() < kHeaderBytes + state_size) return fail("the movie's start state is cut short");
    const long frames = strtol(argv[3], nullptr, 10);
    if (frames <= 0) return fail("FRAMES must be a positive number");

    std::vector<uint8_t> out(start.begin(), start.begin() + kHeaderBytes + state_size);
    int16_t px = 0, py = 0;
    for (long frame = 0; frame < frames; ++frame) {
        const FrameInput in = script_frame(script, static_cast<size_t>(frame));
        if (in.pause) return fail("the movie cannot start the host's pause");
        if (in.pressed) {
            px = static_cast<int16_t>(screen_to_pointer(in.x, RT_SCREEN_W));
            py = static_cast<int16_t>(screen_to_pointer(in.y, RT_SCREEN_H));
        }
        for (Read r : kReads) {
            const int16_t v = r == POINTER_X ? px : r == POINTER_Y ? py : r == POINTER_PRESSED ? int16_t(in.pressed != 0) : 0;
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    }
    FILE *f = fopen(argv[4], "wb");
    if (!f) return fail(std::string("cannot write ") + argv[4]);
    const bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    if (fclose(f) != 0 || !ok) return fail(std::string("cannot write ") + argv[4]);
    return 0;
}
