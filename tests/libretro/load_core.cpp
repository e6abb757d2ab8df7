// libretro_load_core CORE SAVE_DIR FRAMES: loads a core through the test frontend, runs it FRAMES frames
// with no input and prints what it is and what it showed, so an installed core can be checked against
// the built one. Exits 1 when the core cannot be loaded or shows nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "runtime/common/number.h"
#include "runtime/core/fnv1a.h"
#include "runtime/core/runtime.h"
#include "tests/libretro/test_frontend.h"

int main(int argc, char **argv) {
    int32_t frames = 0;
    if (argc != 4 || !parse_number32(argv[3], 1, 100000, &frames)) {
        fprintf(stderr, "usage: libretro_load_core CORE SAVE_DIR FRAMES (1 to 100000)\n");
        return 2;
    }
    TestFrontend frontend;
    std::string error;
    if (!frontend.open(argv[1], &error)) {
        fprintf(stderr, "libretro_load_core: %s\n", error.c_str());
        return 1;
    }
    if (!frontend.load(argv[2])) {
        fprintf(stderr, "libretro_load_core: the core refused to start without content\n");
        return 1;
    }
    retro_system_info info{};
    frontend.core.get_system_info(&info);
    for (int32_t i = 0; i < frames; i++)
        frontend.run();
    if (frontend.frame.empty()) {
        fprintf(stderr, "libretro_load_core: the core showed no picture in %d frames\n", frames);
        return 1;
    }
    const uint64_t hash = fnv1a(RT_HASH_BASIS, frontend.frame.data(), frontend.frame.size() * sizeof frontend.frame[0]);
    printf("%s %s: %d pictures of %ux%u, the last %016llx\n",
           info.library_name,
           info.library_version,
           frontend.video_calls,
           frontend.width,
           frontend.height,
           static_cast<unsigned long long>(hash));
    return 0;
}
