// A long headless run's progress on a terminal: frames done, frames a second and time left, on one updating line.
#pragma once
#include <chrono>
#include <stdint.h>
#include <string>

struct Progress {
    bool on = false; // stderr is a terminal
    int64_t total = 0;
    std::chrono::steady_clock::time_point start, shown;
    size_t width = 0; // of the line last written, to blank it out
};

// The line for done of total frames after seconds: "frame 1200 of 20000 (6%), 600 a second, 31 s left".
std::string progress_line(int64_t done, int64_t total, double seconds);

// Shown only when on (stderr is a terminal), at most four times a second.
void progress_begin(Progress *p, int64_t total, bool on);
void progress_frame(Progress *p, int64_t done);
// Blanks the line, so what follows starts on a clean one.
void progress_end(Progress *p);
