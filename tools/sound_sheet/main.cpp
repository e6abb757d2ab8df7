// talven-sound-sheet: draws the effects into a PNG and prints their levels; measures mixes saved as WAV.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "runtime/audio/audio.h"
#include "runtime/common/number.h"
#include "runtime/common/options.h"
#include "tools/sound_sheet/measure.h"
#include "tools/sound_sheet/sheet.h"
#include "tools/sound_sheet/wav_reader.h"

namespace {

// Reads the whole command line before doing any work, then prints levels, then draws. Without a
// WAV the chosen effects are rendered and measured into one table; with WAVs that table gives way
// to one per file, each followed by a count of limited frames. The picture comes last, only when
// an output path was given, and shows the effects even if WAVs were measured. A failure goes to
// stderr and ends the run with 2.
const char kUsage[] = "usage: talven-sound-sheet [OUT.png] [--effects N,N,...] [--scale MS] [--wav FILE]...\n"
                      "  OUT.png          the sheet of the effects (all nineteen unless --effects lists some)\n"
                      "  --effects LIST   only these effect numbers, in this order\n"
                      "  --scale MS       milliseconds a pixel, 1 to 20 (default 4)\n"
                      "  --wav FILE       print the levels of a mono 16-bit WAV, such as talven-headless --wav writes\n"
                      "The levels of the effects drawn are printed as a table.\n";

void print_figures_header() {
    printf("| n | ms | peak | RMS dB | loudest 50 ms dB | limited |\n|---|---|---|---|---|---|\n");
}

// The limited share is a fraction and is scaled here, so 0.0125 prints as 1.25%. The six fields
// must stay in the order of print_figures_header.
void print_figures(const char *name, const SoundFigures &f) {
    printf("| %s | %.0f | %.3f | %.1f | %.1f | %.2f%% |\n", name, f.ms, f.peak, f.rms_db, f.loud_db, 100.0 * f.limited);
}

// "N,N,...": effect numbers in the one number syntax.
bool parse_effects(const char *list, std::vector<int32_t> *effects) {
    // Drops the full list that main fills in beforehand, so a repeated --effects replaces the
    // earlier one instead of adding to it.
    effects->clear();
    for (const char *p = list;;) {
        const char *comma = strchr(p, ',');
        // The last number has no comma after it and runs to the end of the string. For "3,7" the
        // first pass takes one character and pushes 3, the second finds no comma, pushes 7 and
        // returns.
        const size_t length = comma ? static_cast<size_t>(comma - p) : strlen(p);
        int64_t v;
        if (!parse_number(p, length, 0, AUDIO_EFFECTS - 1, &v))
            return false;
        effects->push_back((int32_t)v);
        if (!comma)
            return true;
        p = comma + 1;
    }
}

// How many game frames (735 samples) had a sample the limiter bent.
int32_t limited_frames(const std::vector<int16_t> &s) {
    int32_t frames = 0;
    // A short last frame counts too: 1000 samples make two frames, the second of 265 samples.
    for (size_t f = 0; f < s.size(); f += AUDIO_FRAME_SAMPLES) {
        bool bent = false;
        for (size_t i = f; i < s.size() && i < f + AUDIO_FRAME_SAMPLES; i++)
            bent |= abs(s[i]) > SOUND_LIMIT;
        frames += bent;
    }
    return frames;
}

} // namespace

int main(int argc, char **argv) {
    const char *out = nullptr;
    std::vector<int32_t> effects;
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++)
        effects.push_back(e);
    std::vector<const char *> wavs;
    int32_t ms_per_px = 4;
    // The branches below test positions in this table, with --wav as the final else, so a new or
    // moved option needs its branch changed as well.
    static const OptionName kNames[] = {{"--help", 0}, {"--effects", 1}, {"--scale", 1}, {"--wav", 1}};
    for (int i = 1; i < argc; i++) {
        // Only the first bare argument becomes the output path; once it is set, a later one goes
        // to next_option like any option.
        if (argv[i][0] != '-' && !out) {
            out = argv[i];
            continue;
        }
        size_t which = 0;
        const char *value = nullptr;
        char why[512];
        if (!next_option(argc, argv, &i, kNames, sizeof kNames / sizeof kNames[0], &which, &value, why, sizeof why)) {
            fprintf(stderr, "talven-sound-sheet: %s\n%s", why, kUsage);
            return 2;
        }
        if (which == 0) {
            fputs(kUsage, stdout);
            return 0;
        } else if (which == 1) {
            if (!parse_effects(value, &effects)) {
                fprintf(
                    stderr, "talven-sound-sheet: bad effect list '%s' (numbers 0 to %d)\n", value, AUDIO_EFFECTS - 1);
                return 2;
            }
        } else if (which == 2) {
            if (!parse_number32(value, 1, 20, &ms_per_px)) {
                fprintf(stderr, "talven-sound-sheet: bad scale '%s' (1 to 20 ms a pixel)\n", value);
                return 2;
            }
        } else {
            // The pointer refers into argv, which lasts for the whole run, so no copy is needed.
            wavs.push_back(value);
        }
    }

    char msg[256];
    if (wavs.empty()) {
        print_figures_header();
        for (int32_t e : effects) {
            char name[8];
            snprintf(name, sizeof name, "%d", e);
            print_figures(name, measure_sound(render_one_effect(e), AUDIO_RATE));
        }
    }
    for (const char *path : wavs) {
        std::vector<int16_t> s;
        int32_t rate = 0;
        // The first file that can't be read ends the run, after the tables of the files before it
        // have been printed and before any sheet is drawn.
        if (!read_wav(path, &s, &rate, msg, sizeof msg)) {
            fprintf(stderr, "talven-sound-sheet: %s\n", msg);
            return 2;
        }
        print_figures_header();
        print_figures(path, measure_sound(s, rate));
        // The total is rounded up to match limited_frames: 1000 samples give (1000 + 734) / 735 =
        // 2.
        printf("frames with the limiter engaged: %d of %zu\n",
               limited_frames(s),
               (s.size() + AUDIO_FRAME_SAMPLES - 1) / AUDIO_FRAME_SAMPLES);
    }
    if (out && !write_sound_sheet(effects, ms_per_px, out, msg, sizeof msg)) {
        fprintf(stderr, "talven-sound-sheet: %s\n", msg);
        return 2;
    }
    return 0;
}
