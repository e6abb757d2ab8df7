// Error reports: every fallible host call returns 1 on success and 0 on failure with a one-line reason.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Writes the reason into message[size] (always terminated when size > 0; message may be null)
// and returns 0, so that a failing call can end with `return fail(message, size, ...)`.
__attribute__((format(printf, 3, 4))) int32_t fail(char *message, size_t size, const char *fmt, ...);
