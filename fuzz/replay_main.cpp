// Runs a harness over the files of its corpus folders without libFuzzer, as a regression test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>

// Gathers the files named by the arguments, looking into folders one level deep, and passes each
// one's bytes to the harness linked in; a failing harness aborts the whole run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto &entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(argv[i]);
        }
    }
    // Directory order is unspecified; sorting keeps runs alike for harnesses that carry state
    // between inputs.
    std::sort(files.begin(), files.end());
    // An empty corpus counts as a failure, so that a run that tested nothing cannot pass.
    if (files.empty()) {
        fprintf(stderr, "no corpus files given\n");
        return 1;
    }
    for (const auto &path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    printf("%zu inputs run\n", files.size());
    return 0;
}
