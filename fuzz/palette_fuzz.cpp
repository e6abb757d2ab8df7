// Fuzz harness: the palette file parser.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "runtime/assets/asset_parse.h"

// Parses the raw bytes under the name f.txt and aborts if a refusal's message does not begin with
// that name and a colon.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t rgb[ASSET_PALETTE_BYTES] = {};
    uint8_t defined[256] = {};
    char msg[256] = "";
    if (!parse_palette("f.txt", reinterpret_cast<const char *>(data), size, rgb, defined, msg, sizeof msg) &&
        strncmp(msg, "f.txt:", 6) != 0) {
        fprintf(stderr, "a refusal without its file and line: %s\n", msg);
        abort();
    }
    return 0;
}
