// The server's clock and the boards' periods.
#include "server/clock.h"
#include <atomic>
#include <chrono>
#include <limits>
#include <time.h>

namespace {
// Supplies the server's time in microseconds since 1970, shifted by an offset that clock_start_at
// sets, and turns an instant into a board's bounds and label in UTC.
std::atomic<int64_t> g_offset_us{0};
constexpr int64_t kDay = 86400ll * 1000000;

int64_t real_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Rounds down where plain division rounds towards zero: -1 over kDay gives -1, so times before
// 1970 land in the right day.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string format(int64_t us, const char *pattern) {
    const time_t t = static_cast<time_t>(floor_div(us, 1000000));
    struct tm cal;
    gmtime_r(&t, &cal);
    char buf[40];
    strftime(buf, sizeof buf, pattern, &cal);
    return buf;
}
} // namespace

int64_t clock_now_us(void) { return real_us() + g_offset_us.load(); }

void clock_start_at(int64_t seconds) { g_offset_us = seconds * 1000000 - real_us(); }

bool board_period(const std::string &board, int64_t at, Period *p) {
    const int64_t day = floor_div(at, kDay);
    if (board == "day") {
        *p = Period{day * kDay, (day + 1) * kDay, format(at, "%Y-%m-%d")};
    } else if (board == "week") {
        // Day 0 gives 0 - 3 = -3, the Monday before; day 4, a Monday, gives 7 - 7 = 0 and stays 4.
        const int64_t monday = day - (day + 3 - floor_div(day + 3, 7) * 7); // 1970-01-01 was a Thursday
        *p = Period{monday * kDay, (monday + 7) * kDay, format(at, "%G-W%V")};
    } else if (board == "all") {
        *p = Period{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "all"};
    } else {
        return false;
    }
    return true;
}

std::string iso_utc(int64_t us) { return format(us, "%Y-%m-%dT%H:%M:%SZ"); }
