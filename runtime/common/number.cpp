// The one number syntax: an optional minus sign and decimal digits, checked against a range.
#include "runtime/common/number.h"

int32_t parse_number(const char *text, size_t length, int64_t lo, int64_t hi, int64_t *value) {
    if (length > NUMBER_MAX_CHARS)
        return 0;
    size_t i = 0;
    const int32_t negative = length > 0 && text[0] == '-';
    i += negative;
    if (i == length)
        return 0;
    // Counted as a magnitude that stops growing once past the range, so nothing overflows.
    const uint64_t bound =
        negative ? (lo < 0 ? 0 - static_cast<uint64_t>(lo) : 0) : (hi > 0 ? static_cast<uint64_t>(hi) : 0);
    uint64_t magnitude = 0;
    int32_t past = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        if (!past) {
            magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
            past = magnitude > bound;
        }
    }
    if (past)
        return 0;
    const int64_t v =
        negative ? (magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1) : static_cast<int64_t>(magnitude);
    if (v < lo || v > hi)
        return 0;
    *value = v;
    return 1;
}
