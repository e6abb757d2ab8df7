// The verifier's throughput: finished battles judged as the server judges them (decoded, played
// without drawing or sound, compared), next to the headless runner playing the same replays with
// drawing; in frames a second on one core, the cost of each battle's start apart from its frames,
// and ten-minute battles a second.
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
    std::vector<std::vector<uint8_t>> starts; // the same replays cut to their first frame
    std::vector<std::string> files;           // the same, for the runner
    double frames = 0;
    std::string dir;
};

// A replay cut to its first frame (a replay has at least one): its start, and one frame.
std::vector<uint8_t> start_of(Replay r) {
    r.frames.resize(1);
    return replay_encode(r);
}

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
            b.starts.push_back(start_of(r));
            b.files.push_back(b.dir + "/" + std::to_string(seed) + ".replay");
            std::string why;
            replay_write_file(b.files.back(), r, &why);
        }
        atexit([] { (void)!system(("rm -rf '" + battles().dir + "'").c_str()); });
    }
    return b;
}

// One battle of more than ten minutes, most of it at the highest level.
struct LongBattle {
    std::vector<uint8_t> bytes, start;
    double frames = 0;
};

const LongBattle &long_battle(void) {
    static LongBattle b;
    if (b.bytes.empty()) {
        const Replay r = made_long_battle(1, static_cast<size_t>(kBattleFrames));
        b.frames = static_cast<double>(r.frames.size());
        b.bytes = replay_encode(r);
        b.start = start_of(r);
    }
    return b;
}

// Seconds to judge each replay; false when one that should be verified was refused.
bool judge(const std::vector<std::vector<uint8_t>> &replays, bool verified, double *seconds) {
    const double t0 = bench_now();
    for (const std::vector<uint8_t> &bytes : replays) {
        const Verdict v = verify_replay(bytes.data(), bytes.size(), VerifyLimits{});
        if (!v.decoded || (verified && !v.verified))
            return false;
    }
    *seconds += bench_now() - t0;
    return true;
}

// Frames a second over all the time, and the two parts of it: each battle's start (decoding, a
// fresh module, the battle begun, the comparison; timed on the same replays cut to their first
// frame) and each further frame.
void verify_counters(benchmark::State &state, double battles, double frames, double all, double starts) {
    const double runs = static_cast<double>(state.iterations());
    const double start = starts / (runs * battles), frame = (all - starts) / (runs * (frames - battles));
    state.SetItemsProcessed(static_cast<int64_t>(runs * frames));
    state.counters["battle_frames_per_s"] = runs * frames / all;
    state.counters["start_us"] = start * 1e6;
    state.counters["frame_ns"] = frame * 1e9;
    state.counters["ten_minute_battles_per_s"] = 1 / (start + kBattleFrames * frame);
}

void verify(benchmark::State &state, const std::vector<std::vector<uint8_t>> &whole,
            const std::vector<std::vector<uint8_t>> &starts, double frames) {
    double all = 0, start = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!judge(whole, true, &seconds) || !judge(starts, false, &start)) {
            state.SkipWithError("a made battle was refused, or its start not read");
            return;
        }
        state.SetIterationTime(seconds); // the whole battles only
        all += seconds;
    }
    verify_counters(state, static_cast<double>(whole.size()), frames, all, start);
}

void verify_made(benchmark::State &state) {
    const Battles &b = battles();
    verify(state, b.bytes, b.starts, b.frames);
}

void verify_long(benchmark::State &state) {
    const LongBattle &b = long_battle();
    verify(state, {b.bytes}, {b.start}, b.frames);
}

void counters(benchmark::State &state, double frames) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.counters["battle_frames_per_s"] =
        benchmark::Counter(state.iterations() * frames, benchmark::Counter::kIsRate);
    state.counters["ten_minute_battles_per_s"] =
        benchmark::Counter(state.iterations() * frames / kBattleFrames, benchmark::Counter::kIsRate);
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
    benchmark::RegisterBenchmark("verify/battles", verify_made)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("verify/ten_minute_battle", verify_long)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("runner/replays_drawn", runner)->Unit(benchmark::kMillisecond);
    return bench_floor({"verify/battles", {{+1, "runner/replays_drawn"}}, "the runner playing them drawn", 0});
}();

} // namespace
