// talven-sound-sheet: draws the effects into a PNG and prints their levels; measures mixes saved as WAV.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "runtime/audio/audio.h"
#include "tools/sound_sheet/measure.h"
#include "tools/sound_sheet/sheet.h"
#include "tools/sound_sheet/wav_reader.h"

namespace {

const char kUsage[] =
    "usage: talven-sound-sheet [OUT.png] [--effects N,N,...] [--scale MS] [--wav FILE]...\n"
    "  OUT.png          the sheet of the effects (all nineteen unless --effects lists some)\n"
    "  --effects LIST   only these effect numbers, in this order\n"
    "  --scale MS       milliseconds a pixel, 1 to 20 (default 4)\n"
    "  --wav FILE       print the levels of a mono 16-bit WAV, such as talven-headless --wav writes\n"
    "The levels of the effects drawn are printed as a table.\n";

void print_figures_header() {
    printf("| n | ms | peak | RMS dB | loudest 50 ms dB | limited |\n|---|---|---|---|---|---|\n");
}

void print_figures(const char *name, const SoundFigures &f) {
    printf("| %s | %.0f | %.3f | %.1f | %.1f | %.2f%% |\n", name, f.ms, f.peak, f.rms_db, f.loud_db,
           100.0 * f.limited);
}

bool parse_effects(const char *list, std::vector<int32_t> *effects) {
    effects->clear();
    for (const char *p = list; *p;) {
        char *end;
        long v = strtol(p, &end, 10);
        if (end == p || v < 0 || v >= AUDIO_EFFECTS || (*end && *end != ','))
            return false;
        effects->push_back((int32_t)v);
        p = *end ? end + 1 : end;
    }
    return !effects->empty();
}

// How many game frames (735 samples) had a sample the limiter bent.
int32_t limited_frames(const std::vector<int16_t> &s) {
    int32_t frames = 0;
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
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--help")) {
            fputs(kUsage, stdout);
            return 0;
        } else if (!strcmp(argv[i], "--effects") && i + 1 < argc) {
            if (!parse_effects(argv[++i], &effects)) {
                fprintf(stderr, "talven-sound-sheet: bad effect list '%s' (numbers 0 to %d)\n", argv[i],
                        AUDIO_EFFECTS - 1);
                return 2;
            }
        } else if (!strcmp(argv[i], "--scale") && i + 1 < argc) {
            char *end;
            ms_per_px = (int32_t)strtol(argv[++i], &end, 10);
            if (*end || ms_per_px < 1 || ms_per_px > 20) {
                fprintf(stderr, "talven-sound-sheet: bad scale '%s' (1 to 20 ms a pixel)\n", argv[i]);
                return 2;
            }
        } else if (!strcmp(argv[i], "--wav") && i + 1 < argc) {
            wavs.push_back(argv[++i]);
        } else if (argv[i][0] != '-' && !out) {
            out = argv[i];
        } else {
            fprintf(stderr, "talven-sound-sheet: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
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
        if (!read_wav(path, &s, &rate, msg, sizeof msg)) {
            fprintf(stderr, "talven-sound-sheet: %s\n", msg);
            return 2;
        }
        print_figures_header();
        print_figures(path, measure_sound(s, rate));
        printf("frames with the limiter engaged: %d of %zu\n", limited_frames(s),
               (s.size() + AUDIO_FRAME_SAMPLES - 1) / AUDIO_FRAME_SAMPLES);
    }
    if (out && !write_sound_sheet(effects, ms_per_px, out, msg, sizeof msg)) {
        fprintf(stderr, "talven-sound-sheet: %s\n", msg);
        return 2;
    }
    return 0;
}
