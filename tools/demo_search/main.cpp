// talven-demo-search: searches a demo play and writes it as the demo data (little-endian int16 per frame).
#include <chrono>
#include <stdio.h>
#include <vector>
#include "runtime/common/output_file.h"
#include "tools/demo_search/replay.h"
#include "tools/demo_search/search.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: talven-demo-search OUTPUT.bin\n");
        return 2;
    }
    const auto begun = std::chrono::steady_clock::now();
    const SearchResult r = search_demo();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (!r.alive) {
        fprintf(stderr, "talven-demo-search: no play found that keeps the ship alive; %s not written\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (int16_t v : r.inputs) {
        bytes.push_back((uint8_t)(v & 0xFF));
        bytes.push_back((uint8_t)((uint16_t)v >> 8));
    }
    // Put in place whole, so a failed write never leaves a cut demo in the assets.
    char why[4400];
    if (!output_write_whole(argv[1], bytes.data(), bytes.size(), why, sizeof why)) {
        fprintf(stderr, "talven-demo-search: %s\n", why);
        return 1;
    }
    printf("%s: %zu frames, ship alive, %d hits (%d of %d enemies), %d charges dropped, %d missed, level %d; "
           "%d decisions, %d undone, %d frames replayed in %.1f s\n",
           argv[1],
           r.inputs.size(),
           r.hits,
           r.enemies_destroyed,
           r.enemies_met,
           r.drops,
           r.misses,
           r.final_level + 1,
           r.decisions,
           r.backtracks,
           r.frames_simulated,
           seconds);
    return 0;
}
