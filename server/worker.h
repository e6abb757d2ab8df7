// The verification worker: one thread that takes queued runs from the store, plays each again and
// records its verdict. One per process, since the game module is one machine per process.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include "runtime/verify/verify.h"
#include "server/boards.h"
#include "server/metrics.h"
#include "server/store.h"

class Worker {
public:
    Worker(Store &store, Boards &boards, Metrics &metrics, const VerifyLimits &limits, int32_t poll_ms)
        : store_(store), boards_(boards), metrics_(metrics), limits_(limits), poll_ms_(poll_ms) {}
    ~Worker() { stop(); }
    void start();
    void wake();
    // Lets the battle in hand finish and be recorded, then ends the thread.
    void stop();

private:
    void loop();
    VerifyOutcome judge(const QueuedRun &run);
    Store &store_;
    Boards &boards_;
    Metrics &metrics_;
    VerifyLimits limits_;
    int32_t poll_ms_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool stopping_ = false, woken_ = false;
    std::thread thread_;
};
