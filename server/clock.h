// The server's clock and the boards' periods: the UTC day and ISO week a run arrived in.
#pragma once
#include <stdint.h>
#include <string>

// Microseconds since 1970 (UTC). After clock_start_at (for tests) the clock begins at that
// second and runs on at the real clock's pace.
int64_t clock_now_us(void);
void clock_start_at(int64_t seconds);

struct Period {
    int64_t from = 0, to = 0; // [from, to) in microseconds
    std::string name;         // "2026-12-25", "2026-W52" or "all"
};

// The period of board "day", "week" or "all" that holds the time at; false for another board.
bool board_period(const std::string &board, int64_t at_us, Period *period);

// "2026-12-25T09:30:00Z"
std::string iso_utc(int64_t us);
