// The boards' short-lived cache.
#include "server/boards.h"
#include <chrono>

// Serves a period's rows from the cache while the generation matches and the entry is younger than
// fresh_ms_; otherwise queries the store outside the lock, so two threads may compute one period
// at once.
static int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<const Board> Boards::get(int64_t from, int64_t to) {
    // Read before the query, so a changed() during it leaves this entry outdated and the next get
    // computes again.
    const uint64_t generation = generation_.load();
    const int64_t now = steady_ms();
    {
        std::lock_guard<std::mutex> hold(mu_);
        auto it = cache_.find({from, to});
        if (it != cache_.end() && it->second.generation == generation && now - it->second.made_ms < fresh_ms_)
            return it->second.board;
    }
    auto board = std::make_shared<Board>();
    board->rows = store_.board(from, to);
    for (size_t i = 0; i < board->rows.size(); i++) {
        board->by_player[board->rows[i].player_id] = i;
        board->by_run[board->rows[i].run_id] = i;
    }
    std::lock_guard<std::mutex> hold(mu_);
    if (cache_.size() >= kMaxPeriods)
        cache_.clear();
    cache_[{from, to}] = Entry{board, generation, now};
    return board;
}
