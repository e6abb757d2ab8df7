// The one number syntax of every command line, script and asset file.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

// The longest number text taken. Longer ones are refused whatever their value, so that no reader
// ever cuts a number short and reads another value.
constexpr size_t NUMBER_MAX_CHARS = 31;

// A whole decimal number: an optional '-' and one or more digits 0 to 9, and nothing else (no '+',
// no spaces, no other base), at most NUMBER_MAX_CHARS characters, with a value from lo to hi.
// Leading zeros are allowed. Returns 1 and the value, or 0 (value untouched) for anything else.
int32_t parse_number(const char *text, size_t length, int64_t lo, int64_t hi, int64_t *value);

// The same over a terminated text, into a 32-bit value.
inline int32_t parse_number32(const char *text, int32_t lo, int32_t hi, int32_t *value) {
    int64_t v;
    if (!parse_number(text, strlen(text), lo, hi, &v))
        return 0;
    *value = static_cast<int32_t>(v);
    return 1;
}
