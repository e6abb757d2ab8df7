// The verifier's throughput: sixteen finished battles judged as the server judges them (decoded,
// played without drawing or sound, compared), next to the headless runner playing the same
// replays with drawing; in frames a second on one core and seconds for a ten-minute battle.
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "bench/bench_support.h"
#include "runtime/headless/session.h"
#include "runtime/verify/verify.h"
#include "tests/support/made_battle.h"

namespace {

constexpr double kBattleFrames = 36000; // ten minutes at 60 frames a second
constexpr uint64_t kBattles = 16;

struct Battles {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::string> files; // the same, for the runner
    double frames = 0;
    std::string dir;
};

const Battles &battles(void) {
    static Battles b;
    if (b.bytes.empty()) {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talven-verify-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            b.dir = pattern;
        for (uint64_t seed = 1; seed <= kBattles; ++seed) {
            const Replay r = made_battle(seed);
            b.frames += static_cast<double>(r.frames.size());
            b.bytes.push_back(replay_encode(r));
            b.files.push_back(b.dir + "/" + std::to_string(seed) + ".replay");
            std::string why;
            replay_write_file(b.files.back(), r, &why);
        }
        atexit([] { (void)!system(("rm -rf '" + battles().dir + "'").c_str()); });
    }
    return b;
}

void counters(benchmark::State &state, double frames) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.counters["battle_frames_per_s"] =
        benchmark::Counter(state.iterations() * frames, benchmark::Counter::kIsRate);
    state.counters["ten_minute_battles_per_s"] =
        benchmark::Counter(state.iterations() * frames / kBattleFrames, benchmark::Counter::kIsRate);
}

void verify(benchmark::State &state) {
    const Battles &b = battles();
    for (auto _ : state) {
        for (const std::vector<uint8_t> &bytes : b.bytes) {
            if (!verify_replay(bytes.data(), bytes.size(), VerifyLimits{}).verified) {
                state.SkipWithError("a made battle was refused");
                return;
            }
        }
    }
    counters(state, b.frames);
}

void runner(benchmark::State &state) {
    const Battles &b = battles();
    bench_machine();
    for (auto _ : state) {
        for (const std::string &file : b.files) {
            HeadlessOptions o;
            o.replay = file;
            o.hash = false;
            SessionResult result;
            std::string error;
            if (!run_session(o, &result, &error) || !result.replayed) {
                state.SkipWithError(("the runner did not play a made battle as recorded: " + error).c_str());
                return;
            }
        }
    }
    counters(state, b.frames);
}

const int registered = [] {
    benchmark::RegisterBenchmark("verify/battles", verify)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("runner/replays_drawn", runner)->Unit(benchmark::kMillisecond);
    return bench_floor({"verify/battles", {{+1, "runner/replays_drawn"}}, "the runner playing them drawn", 0});
}();

} // namespace
