// --demo FILE: a recorded demo play read from a file into the host's data slot 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr size_t DEMO_FILE_MAX = 1 << 20; // bytes; half a million frames, hours of play

// Reads the file whole and hands it to the runtime core. Returns 0 with a one-line reason in
// message[size] when it cannot be read, is empty or is larger than DEMO_FILE_MAX.
int32_t demo_file_install(const char *path, char *message, size_t size);
