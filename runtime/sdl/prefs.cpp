// player.ini: a few "key = value" lines, read leniently, written whole.
#include "runtime/sdl/prefs.h"
#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "runtime/common/directories.h"
#include "runtime/common/number.h"
#include "runtime/common/output_file.h"
#include "runtime/common/printable.h"
#include "runtime/common/set_aside.h"
#include "runtime/common/whole_file.h"
#include "runtime/frontend/viewport.h"

// Turns the preferences into commented text and back, and moves that text between memory and disk.
// Two tables drive both directions, one for whole numbers and one for text, so a row added to
// either is read and written alike. Loading fills in the defaults first and then lets the parser
// overwrite the fields that have a usable line. Saving formats the whole struct afresh, so a
// reader's own comments and unknown lines in the old file are not carried over. prefs_save does
// not know how the load went: after PREFS_KEPT the caller must not call it.
PlayerPrefs prefs_defaults(void) { return PlayerPrefs{PREFS_VOLUME_MAX, 0, 0, 0, {}, {}}; }

int32_t prefs_path(const char *xdg_config_home, const char *home, char *path, size_t size) {
    int n = -1;
    // A relative XDG_CONFIG_HOME counts as unset and falls through to the home directory.
    if (xdg_config_home && xdg_config_home[0] == '/') {
        n = snprintf(path, size, "%s/talven/player.ini", xdg_config_home);
    } else if (home && home[0]) {
        n = snprintf(path, size, "%s/.config/talven/player.ini", home);
    }
    // n is still -1 when neither directory was usable, and snprintf returns the full length when
    // it had to cut. Both end with an empty path, so a shortened path never names some other file.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size > 0)
            path[0] = '\0';
        return 0;
    }
    return 1;
}

namespace {

// One whole-number setting. The member pointer lets the parser and the formatter share a row; lo
// and hi limit what is read and are quoted in the message.
struct Setting {
    const char *key;
    int32_t PlayerPrefs::*field;
    int32_t lo, hi;
    const char *comment;
};

const Setting kSettings[] = {
    {"volume", &PlayerPrefs::volume, 0, PREFS_VOLUME_MAX, "sound level in per cent, 0 to 100 (minus and plus keys)"},
    {"muted", &PlayerPrefs::muted, 0, 1, "1: the player's sound is muted (M key)"},
    {"scale",
     &PlayerPrefs::scale,
     0,
     VIEW_MAX_SCALE,
     "window size in times the screen, 1 to 16; 0: the largest that fits"},
    {"fullscreen", &PlayerPrefs::fullscreen, 0, 1, "1: start in full screen (F11)"},
};

// The settings that hold text: where in PlayerPrefs, and what a usable value is.
struct TextSetting {
    const char *key;
    // A byte offset rather than a member pointer, because the two arrays differ in length and so
    // in type. The size counts the terminating zero.
    size_t offset, size;
    bool (*usable)(std::string *value); // may tidy the value; false: the line is skipped
    const char *rule;                   // what a usable value is, for the message
    const char *comment;
};

// An empty address is usable and switches sending off. The prefix must stand at position 0 in
// lower case. The cast keeps bytes above 0x7f from turning negative where char is signed, which
// would refuse them as control characters.
bool usable_server(std::string *v) {
    for (const char c : *v) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    }
    return v->empty() || v->rfind("http://", 0) == 0 || v->rfind("https://", 0) == 0;
}

// The characters the game's font draws, upper-cased, as the ranking takes names.
bool usable_name(std::string *v) {
    // Upper-cases in place, so "ann-1" is stored as "ANN-1". Empty is usable too; 12 characters
    // and the terminating zero just fill PREFS_NAME_MAX.
    for (char &c : *v) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (!isupper(static_cast<unsigned char>(c)) && !isdigit(static_cast<unsigned char>(c)) && c != ' ' &&
            c != '.' && c != '-')
            return false;
    }
    return v->empty() || (v->size() >= 3 && v->size() <= 12);
}

const TextSetting kTextSettings[] = {
    {"ranking_server",
     offsetof(PlayerPrefs, ranking_server),
     PREFS_SERVER_MAX,
     usable_server,
     "an http:// or https:// address",
     "the world ranking's address, e.g. https://ranking.example.org; empty: no battle is sent"},
    {"ranking_name",
     offsetof(PlayerPrefs, ranking_name),
     PREFS_NAME_MAX,
     usable_name,
     "3 to 12 of A-Z, 0-9, space, '.' and '-'",
     "the name to join the world ranking with: 3 to 12 of A-Z, 0-9, space, '.' and '-'"},
};

char *text_field(PlayerPrefs *prefs, const TextSetting &s) { return reinterpret_cast<char *>(prefs) + s.offset; }
const char *text_field(const PlayerPrefs &prefs, const TextSetting &s) {
    return reinterpret_cast<const char *>(&prefs) + s.offset;
}

// Strips both ends, the '\r' of files with CRLF line ends included. For " ab " a is 1 and the last
// kept index 2, which gives 2 - 1 + 1 = 2 characters.
std::string trimmed(const std::string &s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

} // namespace

// Touches only the fields that have a usable line, so *prefs must be filled in beforehand. When a
// key comes twice the last usable line wins, and a bad line leaves the earlier value standing.
int32_t prefs_parse(const char *text, PlayerPrefs *prefs, char *message, size_t size) {
    int32_t ignored = 0, number = 0;
    if (size > 0)
        message[0] = '\0';
    const char *p = text;
    while (*p) {
        const char *end = strchr(p, '\n');
        std::string line(p, end ? static_cast<size_t>(end - p) : strlen(p));
        // A last line without '\n' moves p onto the terminating zero, which ends the loop.
        p = end ? end + 1 : p + line.size();
        // Counted before blank and comment lines are skipped, so the message gives the line an
        // editor shows.
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The first '=' splits the line: "a = b = c" has the key "a" and the value "b = c".
        // Without one, substr takes the whole line as the key.
        const size_t eq = line.find('=');
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : trimmed(line.substr(eq + 1));
        const Setting *setting = nullptr;
        for (const Setting &s : kSettings) {
            if (key == s.key)
                setting = &s;
        }
        char why[160] = "";
        const TextSetting *text_setting = nullptr;
        for (const TextSetting &s : kTextSettings) {
            if (key == s.key)
                text_setting = &s;
        }
        if (text_setting && eq != std::string::npos) {
            // The check works on a copy, since it may change characters before it refuses; the
            // message then quotes what was typed.
            std::string v = value;
            // The length is tested before the copy, so snprintf below cannot cut a value short.
            if (v.size() < text_setting->size && text_setting->usable(&v)) {
                snprintf(text_field(prefs, *text_setting), text_setting->size, "%s", v.c_str());
                continue;
            }
            snprintf(why,
                     sizeof why,
                     "%s needs %s, not '%.40s'",
                     text_setting->key,
                     text_setting->rule,
                     printable(value).c_str());
            // Only the first unusable line is described; later ones just raise the count.
            if (ignored++ == 0)
                snprintf(message, size, "line %d: %s", number, why);
            continue;
        }
        int32_t v = 0;
        // The order of these tests matters. Text settings with an '=' have already left the loop,
        // so once the first two tests fail, setting is not null and its limits can be read.
        if (eq == std::string::npos) {
            snprintf(why, sizeof why, "not a 'setting = value' line");
        } else if (!setting && !text_setting) {
            snprintf(why, sizeof why, "unknown setting '%.60s'", printable(key).c_str());
        } else if (!parse_number32(value.c_str(), setting->lo, setting->hi, &v)) {
            snprintf(why,
                     sizeof why,
                     "%s needs a whole number from %d to %d, not '%.40s'",
                     setting->key,
                     setting->lo,
                     setting->hi,
                     printable(value).c_str());
        } else {
            prefs->*(setting->field) = v;
            continue;
        }
        if (ignored++ == 0)
            snprintf(message, size, "line %d: %s", number, why);
    }
    return ignored;
}

// Returns the length of the full text even when size was too small and the copy was cut, so a
// caller that uses it as a byte count needs a buffer with room for everything.
int32_t prefs_format(const PlayerPrefs &prefs, char *text, size_t size) {
    std::string out = "# The Talven desktop player's preferences, written when it ends (see docs/player.md).\n";
    for (const Setting &s : kSettings) {
        out += std::string("# ") + s.comment + "\n" + s.key + " = " + std::to_string(prefs.*(s.field)) + "\n";
    }
    for (const TextSetting &s : kTextSettings) {
        const std::string value(text_field(prefs, s));
        // An empty value is written as "key =" with nothing after it, which the parser reads back
        // as empty.
        out += std::string("# ") + s.comment + "\n" + s.key + (value.empty() ? " =" : " = " + value) + "\n";
    }
    if (size > 0)
        snprintf(text, size, "%s", out.c_str());
    return static_cast<int32_t>(out.size());
}

int32_t prefs_load(const char *path, PlayerPrefs *prefs, char *message, size_t size) {
    *prefs = prefs_defaults();
    if (size > 0)
        message[0] = '\0';
    // A preferences file is a few lines; anything much larger is not one.
    const WholeFileRules rules{4096, 0, 1};
    std::vector<uint8_t> bytes;
    const int32_t got = read_whole_file(path, "preferences", rules, &bytes, message, size);
    if (got == WHOLE_FILE_MISSING)
        return 0;
    const std::string text(bytes.begin(), bytes.end());
    // A zero byte would end c_str() early and silently drop the lines after it, so such a file is
    // refused as not text.
    if (got == WHOLE_FILE_READ && text.find('\0') == std::string::npos)
        return prefs_parse(text.c_str(), prefs, message, size);
    // Not one to use (not text, too large, unreadable): kept for the player, never written over.
    std::string why = got == WHOLE_FILE_READ ? std::string(path) + " is not a text file" : std::string(message);
    char aside[4200];
    struct stat st;
    // lstat looks at the name itself, so a symbolic link, like a directory or a device, is not
    // moved but reported as PREFS_KEPT.
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode) && set_aside(path, aside, sizeof aside)) {
        // why holds its own copy of the earlier reason, because snprintf must not read from the
        // buffer it is writing.
        snprintf(message, size, "%s; it was set aside as %s", why.c_str(), aside);
        return PREFS_SET_ASIDE;
    }
    snprintf(message, size, "%s; it is left as it is, and not written", why.c_str());
    return PREFS_KEPT;
}

int32_t prefs_save(const char *path, const PlayerPrefs &prefs, char *message, size_t size) {
    std::string dir(path);
    const size_t slash = dir.rfind('/');
    // No folder is made for a bare file name or for a file directly under "/", where slash is 0.
    if (slash != std::string::npos && slash > 0) {
        dir.resize(slash);
        if (!make_directories(dir.c_str(), message, size))
            return 0;
    }
    // Ample room: the fixed comments and keys plus at most 255 and 12 bytes of text come to far
    // less than 4,096, which is also the most prefs_load accepts.
    char text[4096];
    const int32_t n = prefs_format(prefs, text, sizeof text);
    return output_write_whole(path, text, static_cast<size_t>(n), message, size);
}
