// Command-line options of the headless runner.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

struct PngShot {
    int32_t frame;
    std::string path;
};

struct GifRange {
    int32_t first, last;
    std::string path;
};

struct HeadlessOptions {
    int32_t frames = -1; // -1: as long as the script and the pictures asked for
    std::string script;  // empty: no touches at all
    std::string demo;    // empty: the built-in demo data
    std::string data_dir = "talven-data";
    std::string score, config; // files copied into the data dir as SCORE.DAT and CONFIG.DAT
    std::string assets;
    std::vector<PngShot> pngs;
    std::vector<GifRange> gifs;
    std::string wav;
    std::string replay;        // a replay to play instead of a script
    std::string record_replay; // where the run's first finished battle is written as a replay
    std::string verify;        // a replay to verify, on its own: no other option goes with it
    bool hash = true;          // record and hash every host call for the summary (--no-hash: not)
    bool help = false;
    bool version = false;
};

// Parses argv[1..argc-1]; on a bad option returns false with a one-line reason.
bool parse_options(int argc, const char *const *argv, HeadlessOptions *options, std::string *error);

// The usage text that --help prints.
const char *headless_usage(void);
