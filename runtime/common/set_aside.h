// A file the player wrote that a program cannot use, moved out of the way instead of lost.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr char REFUSED_SUFFIX[] = ".refused";

// Renames path to PATH.refused (PATH.refused-2, -3, ... when that is taken: an earlier refused
// file is never replaced) and puts the new name into aside[size]. Returns 0, path left as it
// is, when it cannot be moved.
int32_t set_aside(const char *path, char *aside, size_t size);
