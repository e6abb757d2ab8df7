// The replay folder: names that carry the time and the score, and keeping the newest and the best.
#include <algorithm>
#include <errno.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include "runtime/common/output_file.h"
#include "runtime/replay/replay.h"

namespace fs = std::filesystem;

std::string replay_file_name(const struct tm &when, uint32_t score) {
    char name[96];
    snprintf(name,
             sizeof name,
             "talven-%04d%02d%02d-%02d%02d%02d-score-%u.replay",
             when.tm_year + 1900,
             when.tm_mon + 1,
             when.tm_mday,
             when.tm_hour,
             when.tm_min,
             when.tm_sec,
             score);
    return name;
}

namespace {

struct Stored {
    fs::path path;
    std::string stamp; // YYYYMMDD-HHMMSS
    uint32_t copy;     // 1, or the N of a "-N" added for a second replay within the second
    uint32_t score;
};

// A replay's name as replay_file_name makes it, with an optional "-N" before the extension.
bool parse_name(const std::string &name, Stored *out) {
    char date[9], clock[7], rest[32];
    unsigned score = 0, copy = 1;
    int used = 0;
    if (sscanf(name.c_str(), "talven-%8[0-9]-%6[0-9]-score-%u%n", date, clock, &score, &used) != 3)
        return false;
    if (strlen(date) != 8 || strlen(clock) != 6)
        return false;
    const std::string tail = name.substr(static_cast<size_t>(used));
    if (tail != ".replay" && !(sscanf(tail.c_str(), "-%u%31s", &copy, rest) == 2 && strcmp(rest, ".replay") == 0)) {
        return false;
    }
    out->stamp = std::string(date) + "-" + clock;
    out->copy = copy;
    out->score = score;
    return true;
}

void prune(const fs::path &dir) {
    std::vector<Stored> all;
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(dir, ec)) {
        Stored s;
        if (e.is_regular_file(ec) && parse_name(e.path().filename().string(), &s)) {
            s.path = e.path();
            all.push_back(s);
        }
    }
    if (all.size() <= REPLAY_KEEP_LAST)
        return;
    std::vector<bool> keep(all.size(), false);
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return all[a].stamp != all[b].stamp ? all[a].stamp > all[b].stamp : all[a].copy > all[b].copy;
    });
    for (size_t i = 0; i < REPLAY_KEEP_LAST && i < order.size(); ++i)
        keep[order[i]] = true;
    // Among equal scores the newer is kept: the order above is kept by a stable sort.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return all[a].score > all[b].score; });
    for (size_t i = 0; i < REPLAY_KEEP_BEST && i < order.size(); ++i)
        keep[order[i]] = true;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!keep[i])
            fs::remove(all[i].path, ec);
    }
}

} // namespace

bool replay_store(const std::string &dir, const Replay &replay, const struct tm &when, std::string *path,
                  std::string *error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        *error = "cannot make the replay folder " + dir;
        return false;
    }
    const std::string base = replay_file_name(when, replay.score);
    const std::string stem = base.substr(0, base.size() - strlen(".replay"));
    const std::vector<uint8_t> bytes = replay_encode(replay);
    char message[4400];
    OutputFile out;
    if (!output_open(&out, (fs::path(dir) / base).c_str(), message, sizeof message)) {
        *error = message;
        return false;
    }
    if (fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
        *error = "cannot write " + (fs::path(dir) / base).string() + ": " + strerror(errno);
        output_abandon(&out);
        return false;
    }
    // Each replay takes a name of its own, even among programs storing one in the same second.
    for (uint32_t copy = 1;; ++copy) {
        const fs::path target = fs::path(dir) / (copy == 1 ? base : stem + "-" + std::to_string(copy) + ".replay");
        const int32_t put = output_commit_new(&out, target.c_str(), message, sizeof message);
        if (put == OUTPUT_TAKEN)
            continue;
        if (put == 0) {
            *error = message;
            return false;
        }
        *path = target.string();
        break;
    }
    prune(dir);
    return true;
}
