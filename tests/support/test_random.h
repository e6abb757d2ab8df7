// The tests' random numbers: one fixed 64-bit sequence, the same with every compiler and standard library.
#pragma once
#include <stdint.h>

class TestRandom {
public:
    explicit TestRandom(uint64_t seed) : state_(seed) {}
    // The next 31 bits of the sequence (the well-mixed top bits of the state).
    uint32_t next(void) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (uint32_t)(state_ >> 33);
    }
    // 0 to n - 1, for n > 0.
    int32_t below(int32_t n) { return (int32_t)(next() % (uint32_t)n); }
    // lo to hi, both included.
    int32_t range(int32_t lo, int32_t hi) { return lo + below(hi - lo + 1); }
    // Any 32-bit value.
    int32_t any(void) { return (int32_t)(next() << 1 ^ next()); }

private:
    uint64_t state_;
};
