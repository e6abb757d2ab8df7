// The player's own preferences (volume, mute, window scale, full screen, the world ranking) and their file player.ini.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr int32_t PREFS_VOLUME_STEP = 10; // per cent a volume key changes
constexpr int32_t PREFS_VOLUME_MAX = 100;

constexpr size_t PREFS_SERVER_MAX = 256; // bytes of the ranking server's address, its end included
constexpr size_t PREFS_NAME_MAX = 13;    // a ranking name is 3 to 12 characters

struct PlayerPrefs {
    int32_t volume;     // 0 to 100, per cent of the mixer's output
    int32_t muted;      // the player's output muted (the game's own sound setting is apart)
    int32_t scale;      // the window scale last used; 0: the largest that fits
    int32_t fullscreen; // full screen when the player last ended
    // The world ranking: finished battles are sent to this server (http:// or https://) under this
    // name; either empty, nothing is sent.
    char ranking_server[PREFS_SERVER_MAX];
    char ranking_name[PREFS_NAME_MAX];
};

PlayerPrefs prefs_defaults(void);

// Where the file lives: $XDG_CONFIG_HOME/talven/player.ini when XDG_CONFIG_HOME is absolute, else
// $HOME/.config/talven/player.ini. Returns 0 (and an empty path) when neither is known.
int32_t prefs_path(const char *xdg_config_home, const char *home, char *path, size_t size);

// Reads "key = value" lines over the defaults. Lines that cannot be used (unknown keys, values
// out of range, no '=') are skipped; the count of them is returned, and the first one is
// described in message[size] ("line 3: unknown setting 'colour'").
int32_t prefs_parse(const char *text, PlayerPrefs *prefs, char *message, size_t size);

// The file's text for a set of preferences, with a comment naming each setting.
// Returns the length; writes at most size bytes, always zero-terminated.
int32_t prefs_format(const PlayerPrefs &prefs, char *text, size_t size);

// Reads the file into *prefs (defaults when it is missing). Returns the number of ignored lines,
// described as above. A file that is there but not one to use (not text, over 4,096 bytes,
// unreadable) leaves the defaults and a reason: PREFS_SET_ASIDE when it was renamed out of the
// way (player.ini.refused), so that writing the file later loses nothing; PREFS_KEPT when it
// could not be moved, and then the file must not be written.
constexpr int32_t PREFS_SET_ASIDE = -1;
constexpr int32_t PREFS_KEPT = -2;
int32_t prefs_load(const char *path, PlayerPrefs *prefs, char *message, size_t size);
// Writes the file (making its folder) through a temporary file renamed over the old one.
// Returns 0 with a reason when it cannot be written.
int32_t prefs_save(const char *path, const PlayerPrefs &prefs, char *message, size_t size);
