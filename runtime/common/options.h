// The one command-line form of every program: "--name value" or "--name=value", flags bare.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct OptionName {
    const char *name; // with its "--"
    int32_t takes_value;
};

// Reads the option at argv[*i] against names[count]: its index into *which and its value into
// *value (null for a flag), leaving *i on the last argument it took. Returns 1, or 0 with one of
// the messages every program gives: "unknown option 'ARG' (try --help)", "--NAME needs a value
// (try --help)", "--NAME needs a non-empty value", "--NAME takes no value".
int32_t next_option(int argc, const char *const *argv, int *i, const OptionName *names, size_t count, size_t *which,
                    const char **value, char *message, size_t size);
