// Rate limits: a bucket of requests per key (a token's hash or an address), refilled over time,
// held in memory only and bounded in size.
#pragma once
#include <mutex>
#include <stdint.h>
#include <string>
#include <unordered_map>

class RateLimit {
public:
    // per_minute 0: no limit.
    explicit RateLimit(int32_t per_minute) : per_minute_(per_minute) {}
    // True when the key may go on; else false with the whole seconds until it may.
    bool take(const std::string &key, int64_t now_us, int32_t *retry_after);

private:
    struct Bucket {
        double tokens;
        int64_t at;
    };
    static constexpr size_t kMaxKeys = 100000; // past this the full buckets are forgotten
    int32_t per_minute_;
    std::mutex mu_;
    std::unordered_map<std::string, Bucket> buckets_;
};
