// Fuzz harness: a whole asset folder, its files cut from the input at each 0x1E byte, the first
// byte of each piece choosing which file it becomes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "fuzz/fuzz_support.h"
#include "runtime/assets/asset_set.h"
#include "runtime/assets/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_clear_scratch_dir();
    const std::string &dir = fuzz_scratch_dir();
    for (const std::string &piece : fuzz_split(data, size, '\x1E', 16)) {
        if (piece.empty())
            continue;
        const AssetFile &file = kAssetFiles[static_cast<uint8_t>(piece[0]) % kAssetFileCount];
        fuzz_write_file(dir + "/" + file.name, reinterpret_cast<const uint8_t *>(piece.data()) + 1, piece.size() - 1);
    }
    char msg[512] = "";
    if (!assets_install_dir(dir.c_str(), msg, sizeof msg) && (msg[0] == '\0' || strchr(msg, '\n'))) {
        fprintf(stderr, "a refusal without a one-line reason: %s\n", msg);
        abort();
    }
    return 0;
}
