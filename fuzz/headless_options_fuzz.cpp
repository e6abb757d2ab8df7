// Fuzz harness: the headless runner's command line, its arguments cut from the input at each NUL.
#include <stdio.h>
#include <stdlib.h>
#include "fuzz/fuzz_support.h"
#include "runtime/headless/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> args = fuzz_split(data, size, '\0', 64);
    std::vector<const char *> argv = {"talven-headless"};
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    HeadlessOptions options;
    std::string error;
    if (!parse_options(static_cast<int>(argv.size()), argv.data(), &options, &error) && error.empty()) {
        fprintf(stderr, "a refusal without a reason\n");
        abort();
    }
    return 0;
}
