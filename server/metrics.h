// The server's counters, written out in Prometheus' text format at /metrics.
#pragma once
#include <map>
#include <mutex>
#include <stdint.h>
#include <string>
#include <utility>

class Metrics {
public:
    void request(const std::string &route, int status);
    void submitted();
    void verified(double seconds);
    void refused(const std::string &reason, double seconds);
    // The text, with the queue depth as read from the store just now.
    std::string text(int64_t queue_depth);

    // The kind of a verifier's reason, a label with few values.
    static std::string reason_kind(const std::string &reason);

private:
    void timed(double seconds);
    std::mutex mu_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, uint64_t> refused_;
    uint64_t submitted_ = 0, verified_ = 0;
    static constexpr double kBuckets[] = {0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1, 5};
    uint64_t buckets_[sizeof kBuckets / sizeof kBuckets[0]] = {};
    uint64_t timed_count_ = 0;
    double timed_sum_ = 0;
};
