// Making the directories the programs keep files in, and checking that they take writes.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Creates path and its parents where missing (an existing directory is fine). Returns 1, or 0
// with "cannot create DIR: reason" or "DIR is not a directory" in message[size].
int32_t make_directories(const char *path, char *message, size_t size);

// Writes, syncs and removes a small file of its own in dir, as a save would. Returns 1 when that
// worked; 0 with "cannot write in DIR: reason" in message[size] when the directory is read-only,
// full or otherwise refuses.
int32_t probe_writable(const char *dir, char *message, size_t size);

// 1 when path names the current directory itself (".", "./", the same directory by any name).
int32_t is_current_directory(const char *path);
