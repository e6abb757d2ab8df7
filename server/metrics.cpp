// Prometheus text: requests by route and status, submissions, verdicts, queue depth, verification time.
#include "server/metrics.h"
#include <stdio.h>

// Counts requests, submissions and verdicts in memory and renders them as Prometheus text.
// Counting and rendering hold the same mutex, so one scrape shows all counters at a single moment.
// A verdict of either kind raises its own counter and then passes its duration to the one
// histogram both share. The queue depth is not kept here: the caller hands it in with each scrape.
void Metrics::request(const std::string &route, int status) {
    std::lock_guard<std::mutex> hold(mu_);
    ++requests_[{route, status}];
}

void Metrics::submitted() {
    std::lock_guard<std::mutex> hold(mu_);
    ++submitted_;
}

// Takes no lock itself: verified and refused call it with mu_ held, and locking a std::mutex twice
// in one thread is undefined.
void Metrics::timed(double seconds) {
    // The buckets are cumulative, as the histogram format wants: 0.03 seconds raises those for
    // 0.05, 0.1, 0.5, 1 and 5. A time above 5 raises none and shows only in timed_count_.
    for (size_t i = 0; i < sizeof kBuckets / sizeof kBuckets[0]; i++)
        if (seconds <= kBuckets[i])
            ++buckets_[i];
    ++timed_count_;
    timed_sum_ += seconds;
}

void Metrics::verified(double seconds) {
    std::lock_guard<std::mutex> hold(mu_);
    ++verified_;
    timed(seconds);
}

void Metrics::refused(const std::string &reason, double seconds) {
    std::lock_guard<std::mutex> hold(mu_);
    ++refused_[reason_kind(reason)];
    timed(seconds);
}

// Maps free text to one of four fixed labels, so that differing reasons do not each open a new
// time series. It searches for phrases of the verifier's messages, and the first match wins;
// rewording a message there without changing it here turns its runs into "unreadable".
std::string Metrics::reason_kind(const std::string &reason) {
    if (reason.find("did not end as recorded") != std::string::npos)
        return "not_as_recorded";
    if (reason.find("the battle ended on frame") != std::string::npos)
        return "ended_early";
    if (reason.find("more than the") != std::string::npos)
        return "too_long";
    return "unreadable";
}

std::string Metrics::text(int64_t queue_depth) {
    std::lock_guard<std::mutex> hold(mu_);
    std::string out;
    char line[256];
    out += "# HELP talven_http_requests_total HTTP requests answered, by route and status.\n"
           "# TYPE talven_http_requests_total counter\n";
    // The map's key order keeps a route's lines together, sorted by status.
    for (const auto &[key, n] : requests_) {
        snprintf(line,
                 sizeof line,
                 "talven_http_requests_total{route=\"%s\",status=\"%d\"} %llu\n",
                 key.first.c_str(),
                 key.second,
                 (unsigned long long)n);
        out += line;
    }
    snprintf(line,
             sizeof line,
             "# HELP talven_runs_submitted_total Runs accepted into the queue.\n"
             "# TYPE talven_runs_submitted_total counter\ntalven_runs_submitted_total %llu\n",
             (unsigned long long)submitted_);
    out += line;
    snprintf(line,
             sizeof line,
             "# HELP talven_runs_verified_total Runs this process verified.\n"
             "# TYPE talven_runs_verified_total counter\ntalven_runs_verified_total %llu\n",
             (unsigned long long)verified_);
    out += line;
    out += "# HELP talven_runs_refused_total Runs this process refused, by the kind of reason.\n"
           "# TYPE talven_runs_refused_total counter\n";
    for (const auto &[kind, n] : refused_) {
        snprintf(
            line, sizeof line, "talven_runs_refused_total{reason=\"%s\"} %llu\n", kind.c_str(), (unsigned long long)n);
        out += line;
    }
    snprintf(line,
             sizeof line,
             "# HELP talven_queue_depth Runs waiting for verification.\n"
             "# TYPE talven_queue_depth gauge\ntalven_queue_depth %lld\n",
             (long long)queue_depth);
    out += line;
    out += "# HELP talven_verification_seconds Time to play a run again.\n"
           "# TYPE talven_verification_seconds histogram\n";
    for (size_t i = 0; i < sizeof kBuckets / sizeof kBuckets[0]; i++) {
        snprintf(line,
                 sizeof line,
                 "talven_verification_seconds_bucket{le=\"%g\"} %llu\n",
                 kBuckets[i],
                 (unsigned long long)buckets_[i]);
        out += line;
    }
    // The +Inf bucket and the count print the same number, since it holds every timed run, even
    // one slower than the last bound.
    snprintf(line,
             sizeof line,
             "talven_verification_seconds_bucket{le=\"+Inf\"} %llu\ntalven_verification_seconds_sum %.6f\n"
             "talven_verification_seconds_count %llu\n",
             (unsigned long long)timed_count_,
             timed_sum_,
             (unsigned long long)timed_count_);
    out += line;
    return out;
}
