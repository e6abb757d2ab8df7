// Command-line options of the headless runner: parsing and the usage text.
#include "runtime/headless/options.h"
#include "runtime/headless/script.h"

#include "runtime/common/options.h"

// Turns the command line into HeadlessOptions and supplies the help text. parse_options walks the
// arguments through next_option, which reports each match as an index into a name table; path
// options are stored by that index alone, while the rest are told apart by name and their values
// checked on the spot. split_numbers takes the leading frame numbers off picture arguments.
// Parsing stops at the first bad argument, and what was stored before it stays, so the options are
// complete only after a true return.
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
           "  --gif FIRST:LAST:PATH frames FIRST to LAST as an animated GIF at true speed, every\n"
           "                        second frame kept: 30 a second (repeatable)\n"
           "  --wav PATH            the sound effects as played, 44100 Hz mono 16-bit\n"
           "  --replay FILE         play a replay recorded by the desktop player instead of a script:\n"
           "                        frame 0 is the battle's first frame; no saved file is read or written\n"
           "  --no-hash             skip recording and hashing the host calls, for bulk runs; the\n"
           "                        summary then gives no calls hash\n"
           "  --record-replay FILE  write the run's first finished battle as a replay, as the desktop\n"
           "                        player keeps them\n"
           "  --verify FILE         play the replay again without drawing or sound, as the ranking\n"
           "                        server does, and print whether it is verified or refused and why;\n"
           "                        exits 0 when verified, 2 when refused (takes no other option)\n"
           "  --version             the game version, which replays must match\n"
           "  --help                this text\n"
           "Frame 0 is the first frame after the start. Prints one summary line; exits 2 on an error.\n";
}

// Splits "A:B:REST" into count numbers and the rest (a path, which may hold ':').
static bool split_numbers(const std::string &arg, int count, int32_t *numbers, std::string *rest) {
    // Only the first count colons split the text: with count 1, "3:a:b.png" gives 3 and the path
    // "a:b.png".
    size_t at = 0;
    for (int i = 0; i < count; i++) {
        size_t colon = arg.find(':', at);
        // The missing colon must be tested first, because the length colon - at means nothing
        // without one. Negative numbers are refused since frames count from 0. On failure, numbers
        // before the bad one may already be written.
        if (colon == std::string::npos || !parse_int32(arg.substr(at, colon - at), &numbers[i]) || numbers[i] < 0)
            return false;
        at = colon + 1;
    }
    *rest = arg.substr(at);
    // A path is required, so "10:" fails even though its number is good.
    return !rest->empty();
}

// Stores into the caller's options as it goes, so fields no argument names keep the defaults they
// came with. A path option given twice keeps the later value, while pictures add up.
bool parse_options(int argc, const char *const *argv, HeadlessOptions *o, std::string *error) {
    // Options that take a path, then the rest, each in the one command-line form.
    std::string *const paths[] = {&o->script,
                                  &o->demo,
                                  &o->data_dir,
                                  &o->score,
                                  &o->config,
                                  &o->assets,
                                  &o->wav,
                                  &o->replay,
                                  &o->record_replay,
                                  &o->verify};
    // The path options must come first and in the same order as the paths array, because one index
    // serves both. A new path option goes into both lists at the same place, before "--frames";
    // otherwise its value lands in another field.
    static const OptionName kNames[] = {
        {"--script", 1},
        {"--demo", 1},
        {"--data-dir", 1},
        {"--score", 1},
        {"--config", 1},
        {"--assets", 1},
        {"--wav", 1},
        {"--replay", 1},
        {"--record-replay", 1},
        {"--verify", 1},
        {"--frames", 1},
        {"--png", 1},
        {"--gif", 1},
        {"--help", 0},
        {"--no-hash", 0},
        {"--version", 0},
    };
    // Ten paths, so indexes 0 to 9 are stored directly and 10, "--frames", is the first that needs
    // a branch of its own.
    constexpr size_t kPaths = sizeof paths / sizeof paths[0];
    // Starts past the program name. The index is handed to next_option by address, so that call
    // can move it on as well as the loop.
    for (int i = 1; i < argc; i++) {
        size_t which = 0;
        const char *text = nullptr;
        char message[512];
        if (!next_option(
                argc, argv, &i, kNames, sizeof kNames / sizeof kNames[0], &which, &text, message, sizeof message)) {
            *error = message;
            return false;
        }
        const std::string opt = kNames[which].name;
        // The text may be null, and a std::string must not be built from a null pointer.
        const std::string value = text ? text : "";
        if (which < kPaths) {
            *paths[which] = value;
        } else if (opt == "--frames") {
            // Zero is a valid request; negative numbers are refused, which leaves -1 to mean that
            // no count was given.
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
            // Equal ends pass and ask for a single frame: "5:5:a.gif" is accepted, "6:5:a.gif" is
            // not. The order is compared only after both numbers have parsed.
            if (!split_numbers(value, 2, n, &range.path) || n[1] < n[0]) {
                *error = "--gif needs FIRST:LAST:PATH with FIRST <= LAST, not '" + value + "'";
                return false;
            }
            range.first = n[0], range.last = n[1];
            o->gifs.push_back(range);
        } else if (opt == "--help") {
            o->help = true;
        } else if (opt == "--no-hash") {
            o->hash = false;
        } else {
            // Only "--version" is left of the table here. A new switch needs its own branch above,
            // or it would be taken for a version request.
            o->version = true;
        }
    }
    // Three arguments are the program name, the option and its file, so adding "--no-hash" makes
    // four and is refused. Testing after the loop catches the extra option whether it stands
    // before or after.
    if (!o->verify.empty() && argc != 3) {
        *error = "--verify takes a replay and no other option";
        return false;
    }
    return true;
}
