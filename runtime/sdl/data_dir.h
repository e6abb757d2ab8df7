// Where the player keeps the saved files and screenshots, and making that directory usable.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The data directory: the override when given, else $XDG_DATA_HOME/talven when that is an
// absolute path, else $HOME/.local/share/talven. Returns 0 (and an empty path) when none of
// them is known or the result does not fit in path[size].
int32_t resolve_data_dir(const char *override_dir, const char *xdg_data_home, const char *home, char *path,
                         size_t size);

// The reason resolve_data_dir found none, for a path buffer of size bytes: the one that was
// given is too long, or neither HOME nor XDG_DATA_HOME is set.
void explain_no_data_dir(const char *override_dir, const char *xdg_data_home, const char *home, size_t size,
                         char *message, size_t message_size);

// Creates the directory and its parents when missing and checks that a file can be written in
// it. Returns 1 when it is usable; 0 with a one-line reason in message[size] otherwise.
int32_t prepare_data_dir(const char *path, char *message, size_t size);

// A fresh private directory under the system's temporary directory, for a run whose data
// directory is unusable: the game saves there harmlessly and nothing is kept. Returns 0 when
// even that cannot be made.
int32_t make_scratch_dir(char *path, size_t size);

// Removes what the game wrote into a scratch directory, and the directory when it is then empty
// (screenshots taken in it are left in place).
void remove_scratch_dir(const char *path);
