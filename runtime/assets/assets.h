// The game's pictures and demo data: built-in copies and replacements loaded from a folder.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Puts the built-in sheets, palette and demo data into the runtime core.
void assets_install_builtin(void);

// Loads replacements from dir: each file present replaces its built-in part; returns 1 on success,
// 0 with a one-line message in message[size] for an unreadable or malformed file.
int32_t assets_install_dir(const char *dir, char *message, size_t size);
