// Fuzz harness: the headless runner's input scripts, and the frames a parsed script gives.
#include <stdio.h>
#include <stdlib.h>
#include "runtime/headless/script.h"

// Parses the input as a script named f, then checks that a refusal names it and that an accepted
// script's runs are well formed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Script script;
    std::string error;
    if (!parse_script(std::string(reinterpret_cast<const char *>(data), size), "f", &script, &error)) {
        if (error.rfind("f:", 0) != 0 || error.find('\0') != std::string::npos) {
            fprintf(stderr, "a refusal without its line, or with a raw NUL: %s\n", error.c_str());
            abort();
        }
        return 0;
    }
    int64_t counted = 0;
    // Runs must be non-empty and follow on without gaps: counts 3 and 4 need firsts 0 and 3, and
    // length 7.
    for (const ScriptRun &run : script.runs) {
        if (run.first != counted || run.count < 1)
            abort();
        counted += run.count;
    }
    if (counted != script.length || script.length > INT32_MAX)
        abort();
    // Probes both ends and beyond; length 0 gives -1, which is skipped.
    for (int64_t f : {int64_t{0}, script.length / 2, script.length - 1, script.length, script.length + 1})
        if (f >= 0)
            script_frame(script, static_cast<size_t>(f));
    return 0;
}
