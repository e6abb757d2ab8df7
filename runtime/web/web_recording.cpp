// Every finished battle of real play as a replay file's bytes, kept until the page takes them
// for the world ranking.
#include "runtime/web/web_recording.h"
#include <deque>
#include <emscripten/emscripten.h>
#include <time.h>
#include <vector>
#include "runtime/replay/replay.h"

namespace {

constexpr size_t kKeptMax = 8; // battles the page has not taken yet; older ones are dropped

ReplayRecorder g_recorder;
std::deque<std::vector<uint8_t>> g_finished;

} // namespace

void web_record_before(int32_t pressed, int32_t x, int32_t y) { recorder_before_frame(&g_recorder, pressed, x, y); }

void web_record_after(void) {
    const int64_t now = static_cast<int64_t>(time(nullptr));
    if (!recorder_after_frame(&g_recorder, now))
        return;
    g_finished.push_back(replay_encode(g_recorder.replay));
    if (g_finished.size() > kKeptMax)
        g_finished.pop_front();
}

extern "C" {

// The oldest finished battle not taken yet: its bytes and size, or 0 bytes when there is none.
EMSCRIPTEN_KEEPALIVE int32_t talven_replay_size(void) {
    return g_finished.empty() ? 0 : static_cast<int32_t>(g_finished.front().size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t *talven_replay_bytes(void) {
    return g_finished.empty() ? nullptr : g_finished.front().data();
}
// The page has copied the oldest one.
EMSCRIPTEN_KEEPALIVE void talven_replay_taken(void) {
    if (!g_finished.empty())
        g_finished.pop_front();
}

} // extern "C"
