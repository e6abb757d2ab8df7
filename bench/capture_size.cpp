// How many bytes an F9 capture of 18 seconds takes, and what share of the first writer's bytes for
// the same frames: the attract sequence from the tap on sound ON,
// and the demo play's battle from its first frame, each frame composed and handed to the capture
// as the player does, the encoder let finish each one so that no frame is folded into another.
// `talven-capture-size [DIR]` keeps the files in DIR; without it they go to a scratch folder.
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/gif_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int32_t kSeconds = 18;
constexpr int32_t kFrames = kSeconds * RT_FRAME_RATE;

// The same 18 s through the first GIF writer, which stored every frame's changed rectangle whole
// (the first row of the table in docs/benchmarks.md); the goal is a quarter of it at most.
constexpr long long kOldAttractBytes = 13316087;
constexpr long long kOldBattleBytes = 10254342;
constexpr double kGoalRatio = 0.25;

// Records the span's first kFrames frames into path; the file's bytes, or -1 with a reason printed.
long long record(SpanId id, const std::string &path, uint64_t *picture) {
    const char *why = nullptr;
    const FrameSpan *span = frame_span(id, &why);
    if (!span) {
        fprintf(stderr, "talven-capture-size: %s\n", why);
        return -1;
    }
    restore_span(*span);
    char message[512] = "";
    GifCapture *c = capture_start(path.c_str(), rt_palette(), message, sizeof message);
    if (!c) {
        fprintf(stderr, "talven-capture-size: %s\n", message);
        return -1;
    }
    static uint8_t indices[RT_SCREEN_W * RT_SCREEN_H];
    for (int32_t f = 0; f < kFrames; f++) {
        rt_set_touch(span->pressed, span->x, span->y);
        rt_frame();
        capture_screen(c, indices);
        while (capture_waiting(c) > 0)
            std::this_thread::yield();
    }
    *picture = bench_picture();
    if (!capture_finish(c, message, sizeof message)) {
        fprintf(stderr, "talven-capture-size: %s\n", message);
        return -1;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 2) {
        fprintf(stderr, "usage: talven-capture-size [DIR]\n");
        return 2;
    }
    ScratchDir scratch("talven-capture-size");
    const std::string dir = argc == 2 ? std::string(argv[1]) : scratch.path();
    if (dir.empty()) {
        fprintf(stderr, "talven-capture-size: no scratch folder\n");
        return 1;
    }
    const struct {
        SpanId id;
        const char *name;
        long long old_bytes;
    } runs[] = {{SPAN_ATTRACT, "attract", kOldAttractBytes}, {SPAN_DEMO_PLAY, "battle", kOldBattleBytes}};
    int status = 0;
    for (const auto &run : runs) {
        uint64_t picture = 0;
        const long long bytes = record(run.id, dir + "/" + run.name + ".gif", &picture);
        if (bytes < 0) {
            status = 1;
            continue;
        }
        // The last picture's fingerprint tells that two builds recorded the same frames.
        const double ratio = static_cast<double>(bytes) / static_cast<double>(run.old_bytes);
        printf("%-8s %d s at %dx: %lld bytes (%.2f MB), %.3f of the first writer's %lld (goal %.2f: %s), "
               "last picture %016llx\n",
               run.name,
               kSeconds,
               CAPTURE_SCALE,
               bytes,
               bytes / 1e6,
               ratio,
               run.old_bytes,
               kGoalRatio,
               ratio <= kGoalRatio ? "met" : "missed",
               static_cast<unsigned long long>(picture));
    }
    return status;
}
