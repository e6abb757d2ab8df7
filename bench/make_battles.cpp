// talven-made-battles DIR COUNT FIRST: writes COUNT finished battles (seeds FIRST on) as replay
// files into DIR, for the ranking server's load benchmark.
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "tests/support/made_battle.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: talven-made-battles DIR COUNT FIRST\n");
        return 2;
    }
    const long count = atol(argv[2]), first = atol(argv[3]);
    for (long i = 0; i < count; ++i) {
        std::string why;
        const std::string path = std::string(argv[1]) + "/" + std::to_string(i) + ".replay";
        if (!replay_write_file(path, made_battle(static_cast<uint64_t>(first + i)), &why)) {
            fprintf(stderr, "talven-made-battles: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
