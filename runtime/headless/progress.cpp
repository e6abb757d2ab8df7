// The headless runner's progress line: written over itself with a carriage return, on a terminal only.
#include "runtime/headless/progress.h"
#include <stdio.h>

// Keeps one status line on standard error current during a long run. progress_begin takes the
// starting time, progress_frame rewrites the line when enough time has passed, and progress_end
// wipes it. The text comes from progress_line, which estimates the time left from the average rate
// since the start, and duration picks the units, so 90 seconds reads "1 min 30 s".
static std::string duration(double seconds) {
    const int64_t s = static_cast<int64_t>(seconds + 0.5);
    char text[48];
    if (s >= 3600) {
        snprintf(text, sizeof text, "%lld h %02lld min", (long long)(s / 3600), (long long)(s % 3600 / 60));
    } else if (s >= 60) {
        snprintf(text, sizeof text, "%lld min %02lld s", (long long)(s / 60), (long long)(s % 60));
    } else {
        snprintf(text, sizeof text, "%lld s", (long long)s);
    }
    return text;
}

std::string progress_line(int64_t done, int64_t total, double seconds) {
    char text[160];
    const int64_t percent = total > 0 ? done * 100 / total : 0;
    // Without time or frames there is no rate, and the estimate below would divide by zero.
    if (seconds <= 0 || done <= 0) {
        snprintf(
            text, sizeof text, "frame %lld of %lld (%lld%%)", (long long)done, (long long)total, (long long)percent);
        return text;
    }
    const double rate = done / seconds;
    snprintf(text,
             sizeof text,
             "frame %lld of %lld (%lld%%), %.0f a second, %s left",
             (long long)done,
             (long long)total,
             (long long)percent,
             rate,
             duration((total - done) / rate).c_str());
    return text;
}

void progress_begin(Progress *p, int64_t total, bool on) {
    *p = Progress{};
    p->on = on;
    p->total = total;
    // Counting the start as a showing means a run shorter than 250 ms prints nothing.
    p->start = p->shown = std::chrono::steady_clock::now();
}

void progress_frame(Progress *p, int64_t done) {
    if (!p->on)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - p->shown < std::chrono::milliseconds(250))
        return;
    p->shown = now;
    const std::string line = progress_line(done, p->total, std::chrono::duration<double>(now - p->start).count());
    // Spaces cover the tail of a longer earlier line: after 60 characters, a line of 57 is padded
    // with 3.
    fprintf(stderr, "\r%s%*s", line.c_str(), line.size() < p->width ? (int)(p->width - line.size()) : 0, "");
    p->width = line.size();
}

void progress_end(Progress *p) {
    // A width of zero means nothing was written, so there is nothing to blank.
    if (p->on && p->width > 0)
        fprintf(stderr, "\r%*s\r", (int)p->width, "");
    p->width = 0;
}
