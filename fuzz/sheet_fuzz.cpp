// Fuzz harness: the sheet file parser, drawing into both sheets.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "runtime/assets/asset_parse.h"

// Parses the bytes into two static sheets, which keep what earlier inputs drew, and aborts if a
// refusal's message does not begin with the file name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static uint8_t sheets[2][ASSET_SHEET_BYTES];
    char msg[256] = "";
    if (!parse_sheet("f.txt", reinterpret_cast<const char *>(data), size, sheets, msg, sizeof msg) &&
        strncmp(msg, "f.txt:", 6) != 0) {
        fprintf(stderr, "a refusal without its file and line: %s\n", msg);
        abort();
    }
    return 0;
}
