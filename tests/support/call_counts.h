// Host calls counted by operation, beside a pinned hash, so that a changed run says what changed.
#pragma once
#include <map>
#include <string>
#include "runtime/core/runtime.h"

using CallCounts = std::map<std::string, int64_t>;

// Adds the calls recorded since the frame began, by operation name ("zol_rand": 1234, ...).
inline void count_calls(CallCounts *counts) {
    size_t n = 0;
    const RtCall *calls = rt_calls(&n);
    for (size_t i = 0; i < n; i++) {
        (*counts)[rt_op_name(calls[i].op)]++;
    }
}
