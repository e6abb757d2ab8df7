// What the benchmarks share: the machine with the real assets, a picture's fingerprint, and the
// floors each figure is reported against.
#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

// The runtime core reset with the built-in sheets, palette and demo data, no sound hook, and no
// saved files read or written.
void bench_machine(void);

// FNV-1a over bytes, for checking that a benchmark's output is the one it should be.
uint64_t bench_fingerprint(const void *data, size_t size, uint64_t seed = 14695981039346656037ull);
// The shown frame's palette indices, fingerprinted.
uint64_t bench_picture(void);

// Seconds on the steady clock, for benchmarks that time only part of an iteration.
inline double bench_now(void) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A figure and its floor: the floor is the sum of the named benchmarks' times per iteration,
// each with its sign, so "the frame minus its copies plus a memcpy of the same bytes" is
// {{+1, frame}, {-1, copies}, {+1, memcpy}}. Printed as a ratio after the run.
struct FloorTerm {
    int32_t sign;
    std::string benchmark;
};
struct FloorPair {
    std::string figure; // the benchmark whose time is the figure
    std::vector<FloorTerm> floor;
    std::string what; // one line on what the floor is
    double goal;      // the ratio aimed at; 0 for none
};
// Registers a pair at start-up; the list is printed in registration order.
int bench_floor(const FloorPair &pair);
const std::vector<FloorPair> &bench_floors(void);
