// --demo FILE: a recorded demo play read from a file into the host's data slot 0.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/assets/asset_set.h"

constexpr size_t DEMO_FILE_MAX = ASSET_DEMO_MAX_BYTES;

// Reads the file whole and hands it to the runtime core. Returns 0 with a one-line reason in
// message[size] when it cannot be read, is not a regular file, or is not demo data as every
// program takes it (demo_data_accepted).
int32_t demo_file_install(const char *path, char *message, size_t size);
