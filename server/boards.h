// The boards as served: each period's rows computed by the store and kept for a moment, so that
// reads cost a lookup; a verdict in this process makes them fresh at once.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdint.h>
#include <string>
#include <unordered_map>
#include <vector>
#include "server/store.h"

struct Board {
    std::vector<BoardRow> rows;                        // best first; rank is the index plus one
    std::unordered_map<std::string, size_t> by_player; // player id to row index
    std::unordered_map<std::string, size_t> by_run;    // run id to row index
};

class Boards {
public:
    // fresh_ms: how long a computed board is served before it is computed again (other
    // processes' verdicts show within that); 0 computes every read.
    Boards(Store &store, int32_t fresh_ms) : store_(store), fresh_ms_(fresh_ms) {}
    std::shared_ptr<const Board> get(int64_t from, int64_t to);
    void changed() { ++generation_; }

private:
    struct Entry {
        std::shared_ptr<const Board> board;
        uint64_t generation;
        int64_t made_ms;
    };
    static constexpr size_t kMaxPeriods = 64; // old days and weeks asked about, kept at most
    Store &store_;
    int32_t fresh_ms_;
    std::atomic<uint64_t> generation_{0};
    std::mutex mu_;
    std::map<std::pair<int64_t, int64_t>, Entry> cache_;
};
