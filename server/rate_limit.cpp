// Token buckets: each key starts full with a minute's allowance and refills at its rate.
#include "server/rate_limit.h"
#include <algorithm>
#include <cmath>

bool RateLimit::take(const std::string &key, int64_t now, int32_t *retry_after) {
    if (per_minute_ <= 0)
        return true;
    const double rate = per_minute_ / 60e6; // tokens a microsecond
    const double full = per_minute_;
    std::lock_guard<std::mutex> hold(mu_);
    if (buckets_.size() >= kMaxKeys) {
        // A full bucket is the same as none: dropping those loses nothing.
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = it->second.tokens + (now - it->second.at) * rate >= full ? buckets_.erase(it) : std::next(it);
        if (buckets_.size() >= kMaxKeys)
            buckets_.clear();
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{full, now});
    Bucket &b = it->second;
    b.tokens = std::min(full, b.tokens + std::max<int64_t>(0, now - b.at) * rate);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    *retry_after = std::max(1, static_cast<int32_t>(std::ceil((1 - b.tokens) / rate / 1e6)));
    return false;
}
