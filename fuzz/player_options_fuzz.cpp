// Fuzz harness: the desktop player's command line, its arguments cut from the input at each NUL.
#include <stdio.h>
#include <stdlib.h>
#include "fuzz/fuzz_support.h"
#include "runtime/frontend/viewport.h"
#include "runtime/sdl/options.h"

// Turns the pieces into a writable argv, then aborts on a refusal without a message or an accepted
// scale outside 0 to VIEW_MAX_SCALE.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> args = fuzz_split(data, size, '\0', 64);
    // Inserted before argv collects its pointers, since a later insert would move the strings and
    // leave those pointers dangling.
    args.insert(args.begin(), "talven");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    PlayerOptions options;
    char message[512] = "";
    const OptionsResult result =
        parse_options(static_cast<int>(argv.size()), argv.data(), &options, message, sizeof message);
    if (result == OPTIONS_BAD && message[0] == '\0') {
        fprintf(stderr, "a refusal without a reason\n");
        abort();
    }
    if (result == OPTIONS_RUN && (options.scale < 0 || options.scale > VIEW_MAX_SCALE))
        abort();
    return 0;
}
