// The \xNN convention for bytes of a file shown in a message.
#include "runtime/common/printable.h"
#include <stdio.h>

std::string printable(const char *bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = (unsigned char)bytes[i];
        if (c >= 32 && c < 127) {
            out += (char)c;
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}
