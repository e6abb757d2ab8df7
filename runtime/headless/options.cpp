// Command-line options of the headless runner: parsing and the usage text.
#include "runtime/headless/options.h"
#include "runtime/headless/script.h"

#include <string.h>

const char *headless_usage(void) {
    return "usage: talven-headless [options]\n"
           "Runs the game from its first frame without a window, on an input script.\n"
           "  --frames N            frames to run (default: the script's length, or up to the\n"
           "                        last frame a picture asks for)\n"
           "  --script FILE         input script ('-' for standard input); see docs/headless.md\n"
           "  --demo FILE           data slot 0 (the demo input) from FILE instead of the built-in one\n"
           "  --data-dir DIR        working directory for SCORE.DAT and CONFIG.DAT, made if missing\n"
           "                        (default: ./talven-data)\n"
           "  --score FILE          copied into the data directory as SCORE.DAT before the start\n"
           "  --config FILE         copied into the data directory as CONFIG.DAT before the start\n"
           "  --assets DIR          replacement sheets, palette or demo data\n"
           "  --png FRAME:PATH      the shown picture after FRAME as a PNG (repeatable)\n"
           "  --gif FIRST:LAST:PATH frames FIRST to LAST as an animated GIF at 60 fps (repeatable)\n"
           "  --wav PATH            the sound effects as played, 44100 Hz mono 16-bit\n"
           "  --replay FILE         play a replay recorded by the desktop player instead of a script:\n"
           "                        frame 0 is the battle's first frame; no saved file is read or written\n"
           "  --no-hash             skip recording and hashing the host calls, for bulk runs; the\n"
           "                        summary then gives no calls hash\n"
           "  --record-replay FILE  write the run's first finished battle as a replay, as the desktop\n"
           "                        player keeps them\n"
           "  --version             the game version, which replays must match\n"
           "  --help                this text\n"
           "Frame 0 is the first frame after the start. Prints one summary line; exits 2 on an error.\n";
}

// Splits "A:B:REST" into count numbers and the rest (a path, which may hold ':').
static bool split_numbers(const std::string &arg, int count, int32_t *numbers, std::string *rest) {
    size_t at = 0;
    for (int i = 0; i < count; i++) {
        size_t colon = arg.find(':', at);
        if (colon == std::string::npos || !parse_int32(arg.substr(at, colon - at), &numbers[i]) || numbers[i] < 0)
            return false;
        at = colon + 1;
    }
    *rest = arg.substr(at);
    return !rest->empty();
}

bool parse_options(int argc, const char *const *argv, HeadlessOptions *o, std::string *error) {
    struct Takes {
        const char *name;
        std::string *into;
    };
    const Takes strings[] = {
        {"--script", &o->script}, {"--demo", &o->demo},   {"--data-dir", &o->data_dir},
        {"--score", &o->score},   {"--config", &o->config}, {"--assets", &o->assets}, {"--wav", &o->wav},
        {"--replay", &o->replay}, {"--record-replay", &o->record_replay},
    };
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        std::string value;
        size_t eq = opt.find('=');
        bool inline_value = opt.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inline_value) { // --name=value
            value = opt.substr(eq + 1);
            opt.resize(eq);
        }
        if (opt == "--help" && !inline_value) {
            o->help = true;
            continue;
        }
        if (opt == "--no-hash" && !inline_value) {
            o->hash = false;
            continue;
        }
        if (opt == "--version" && !inline_value) {
            o->version = true;
            continue;
        }
        bool known = opt == "--frames" || opt == "--png" || opt == "--gif";
        for (const Takes &t : strings)
            known = known || opt == t.name;
        if (!known) {
            *error = "unknown option '" + std::string(argv[i]) + "' (try --help)";
            return false;
        }
        if (!inline_value) {
            if (i + 1 >= argc) {
                *error = "option " + opt + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (opt == "--frames") {
            if (!parse_int32(value, &o->frames) || o->frames < 0) {
                *error = "--frames needs a whole number from 0, not '" + value + "'";
                return false;
            }
        } else if (opt == "--png") {
            PngShot shot;
            if (!split_numbers(value, 1, &shot.frame, &shot.path)) {
                *error = "--png needs FRAME:PATH, not '" + value + "'";
                return false;
            }
            o->pngs.push_back(shot);
        } else if (opt == "--gif") {
            int32_t n[2];
            GifRange range;
            if (!split_numbers(value, 2, n, &range.path) || n[1] < n[0]) {
                *error = "--gif needs FIRST:LAST:PATH with FIRST <= LAST, not '" + value + "'";
                return false;
            }
            range.first = n[0], range.last = n[1];
            o->gifs.push_back(range);
        } else {
            if (value.empty()) {
                *error = "option " + opt + " needs a value";
                return false;
            }
            for (const Takes &t : strings)
                if (opt == t.name)
                    *t.into = value;
        }
    }
    return true;
}
