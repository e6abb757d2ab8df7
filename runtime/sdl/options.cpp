// Command-line parsing for the desktop player: "--name value" and "--name=value" forms.
#include "runtime/sdl/options.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "runtime/common/number.h"
#include "runtime/common/options.h"
#include "runtime/frontend/viewport.h"

// Turns the player's command line into a PlayerOptions and holds the text shown for --help.
// parse_options steps through argv with next_option, which looks each argument up in kOptions and
// gives back a row number; that number is then read as an OptionKind, so the table and the enum
// have to stay in step. Nothing is printed here: the caller acts on the OptionsResult and shows
// the usage or the message. The usage text is typed by hand, so a new option, or another
// VIEW_MAX_SCALE, has to be entered there as well.
const char *options_usage(void) {
    return "Usage: talven [OPTION]...\n"
           "Play Talven in a window. The left mouse button (or a finger) is the touch panel.\n"
           "\n"
           "  --help            show this help and exit\n"
           "  --version         show the game version and exit\n"
           "  --scale N         show the 240 x 320 screen N times larger (1 to 16; default: the\n"
           "                    last scale used, else the largest that fits the desktop, at least 2)\n"
           "  --fullscreen      start in full screen\n"
           "  --data-dir DIR    keep scores, settings, screenshots, captures and replays in DIR\n"
           "                    (default: $XDG_DATA_HOME/talven, or ~/.local/share/talven)\n"
           "  --assets DIR      replace built-in sheets, palette or demo with the files in DIR\n"
           "  --demo FILE       use FILE as the recorded demo play\n"
           "  --replay FILE     watch a replay of a battle instead of playing (nothing is saved)\n"
           "\n"
           "Keys and buttons:\n"
           "  mouse, finger             the touch panel: hold to steer, release to drop a charge\n"
           "  arrow keys, d-pad, stick  move the virtual finger (shown as a cursor)\n"
           "  Space, Enter, pad A       hold the virtual finger down\n"
           "  Escape, P, pad Start      pause; while paused, RESUME\n"
           "  minus, plus               sound down and up (a pad's shoulder buttons too)\n"
           "  M                         mutes the player's sound, and again unmutes it\n"
           "  F9                        start or stop a GIF capture (a minute at most)\n"
           "  F11, Alt+Enter            full screen on and off\n"
           "  F12                       screenshot\n"
           "  Tab, pad Y                fast-forward while watching a replay; Escape leaves it\n"
           "\n"
           "Files: SCORE.DAT and CONFIG.DAT (the game's), screenshots, captures/ and replays/ in the\n"
           "data directory; resume.snapshot there keeps a game left by closing the window. The\n"
           "player's own preferences are in $XDG_CONFIG_HOME/talven/player.ini\n"
           "(~/.config/talven/player.ini). See docs/player.md.\n";
}

// Each value doubles as a row number in kOptions, counted from 0: KIND_SCALE is 2, and --scale is
// the row at index 2. An option put into one list but not at the same place in the other would run
// a neighbour's case.
enum OptionKind {
    KIND_HELP,
    KIND_VERSION,
    KIND_SCALE,
    KIND_FULLSCREEN,
    KIND_DATA_DIR,
    KIND_ASSETS,
    KIND_DEMO,
    KIND_REPLAY
};

// In the order of OptionKind.
static const OptionName kOptions[] = {
    {"--help", 0},
    {"--version", 0},
    {"--scale", 1},
    {"--fullscreen", 0},
    {"--data-dir", 1},
    {"--assets", 1},
    {"--demo", 1},
    {"--replay", 1},
};

// The lower bound of 1 leaves 0 free to mean that no --scale was given, in which case run() takes
// the scale from the preferences.
static int32_t parse_scale(const char *text, int32_t *scale) { return parse_number32(text, 1, VIEW_MAX_SCALE, scale); }

// Arguments take effect from left to right and the first one that settles the result ends the
// parse: "--help --scale x" gives the help, while "--scale x --help" is an error. An option given
// twice keeps its last value.
OptionsResult parse_options(int argc, char **argv, PlayerOptions *options, char *message, size_t size) {
    *options = PlayerOptions{0, 0, nullptr, nullptr, nullptr, nullptr};
    for (int i = 1; i < argc; ++i) {
        size_t which = 0;
        const char *value = nullptr;
        // The index goes in by address so that next_option can also step over a value standing in
        // an argument of its own, as in "--scale 3".
        if (!next_option(argc, argv, &i, kOptions, sizeof kOptions / sizeof kOptions[0], &which, &value, message, size))
            return OPTIONS_BAD;
        switch (static_cast<OptionKind>(which)) {
        case KIND_HELP: return OPTIONS_HELP;
        case KIND_VERSION: return OPTIONS_VERSION;
        case KIND_SCALE:
            if (!parse_scale(value, &options->scale)) {
                snprintf(message, size, "--scale needs a whole number from 1 to %d, not '%s'", VIEW_MAX_SCALE, value);
                return OPTIONS_BAD;
            }
            break;
        case KIND_FULLSCREEN: options->fullscreen = 1; break;
        case KIND_DATA_DIR: options->data_dir = value; break;
        case KIND_ASSETS: options->assets_dir = value; break;
        case KIND_DEMO: options->demo_file = value; break;
        case KIND_REPLAY: options->replay_file = value; break;
        }
    }
    return OPTIONS_RUN;
}
