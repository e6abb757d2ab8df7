// The verification worker's loop: claim, play, record; wait when the queue is empty.
#include "server/worker.h"
#include <chrono>
#include <stdio.h>
#include "server/clock.h"

// Runs a background thread that has the store hand over a queued run, replays it and tells the
// boards once the verdict is stored. start() launches loop(), which passes judge() to the store as
// a callback. wake() and stop() set flags under mu_ that loop() waits on.
void Worker::start() {
    thread_ = std::thread([this] { loop(); });
}

void Worker::wake() {
    std::lock_guard<std::mutex> hold(mu_);
    woken_ = true;
    cv_.notify_one();
}

void Worker::stop() {
    {
        std::lock_guard<std::mutex> hold(mu_);
        stopping_ = true;
        cv_.notify_one();
    }
    // Joins with mu_ released, since loop() needs it to see stopping_.
    if (thread_.joinable())
        thread_.join();
}

VerifyOutcome Worker::judge(const QueuedRun &run) {
    const auto t0 = std::chrono::steady_clock::now();
    const Verdict v = verify_replay(run.replay.data(), run.replay.size(), limits_);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (v.verified)
        metrics_.verified(seconds);
    else
        metrics_.refused(v.reason, seconds);
    return VerifyOutcome{v.verified, v.reason, v.score, v.level, clock_now_us()};
}

void Worker::loop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(mu_);
            if (stopping_)
                return;
            // Cleared before the queue is read, so a wake during verify_next() ends the next wait
            // at once.
            woken_ = false;
        }
        bool did = false;
        try {
            did = store_.verify_next([this](const QueuedRun &run) { return judge(run); });
        } catch (const StoreError &e) {
            fprintf(stderr, "talven-ranking: verification: %s\n", e.what());
        }
        if (did) {
            boards_.changed();
            continue;
        }
        // A StoreError also leads here, so a failing store is not retried in a tight loop.
        std::unique_lock<std::mutex> hold(mu_);
        cv_.wait_for(hold, std::chrono::milliseconds(poll_ms_), [this] { return stopping_ || woken_; });
    }
}
