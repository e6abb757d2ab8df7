// talven-made-battles DIR COUNT FIRST [FRAMES]: writes COUNT finished battles (seeds FIRST on) as
// replay files into DIR, for the ranking server's load benchmark; with FRAMES, battles kept alive
// for at least that many frames.
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "tests/support/made_battle.h"

int main(int argc, char **argv) {
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: talven-made-battles DIR COUNT FIRST [FRAMES]\n");
        return 2;
    }
    const long count = atol(argv[2]), first = atol(argv[3]), frames = argc == 5 ? atol(argv[4]) : 0;
    for (long i = 0; i < count; ++i) {
        std::string why;
        const std::string path = std::string(argv[1]) + "/" + std::to_string(i) + ".replay";
        const uint64_t seed = static_cast<uint64_t>(first + i);
        const Replay r = frames > 0 ? made_long_battle(seed, static_cast<size_t>(frames)) : made_battle(seed);
        if (!replay_write_file(path, r, &why)) {
            fprintf(stderr, "talven-made-battles: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
