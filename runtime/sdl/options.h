// The desktop player's command line.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct PlayerOptions {
    int32_t scale; // 0: the largest that fits the desktop
    int32_t fullscreen;
    const char *data_dir;    // null: the default data directory
    const char *assets_dir;  // null: built-in assets only
    const char *demo_file;   // null: the built-in demo
    const char *replay_file; // null: play; else watch this replay
};

enum OptionsResult { OPTIONS_RUN, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_BAD };

constexpr int OPTIONS_EXIT_BAD = 2; // exit status for a bad command line

// Reads argv[1..argc-1] into *options (which starts from defaults). On OPTIONS_BAD a one-line
// message is left in message[size].
OptionsResult parse_options(int argc, char **argv, PlayerOptions *options, char *message, size_t size);

// The --help text.
const char *options_usage(void);
