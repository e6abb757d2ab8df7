// talven-soak: plays generated sessions for a given number of frames (every screen, both input
// modes, host pauses, damaged saved files), checking after every frame that the game's state is
// in range and every 509th that its snapshot loads back; prints the frames run and the time taken. Built with the sanitizers by `make soak`.
// usage: talven-soak FRAMES SEED
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include "fuzz/fuzz_support.h"
#include "game/save/save.h"
#include "game/save/save_file.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/snapshot/snapshot.h"

namespace {

// A small fixed generator, the same sessions on every machine for a seed.
uint64_t g_random;
uint32_t draw(uint32_t n) {
    g_random ^= g_random << 13;
    g_random ^= g_random >> 7;
    g_random ^= g_random << 17;
    return n ? static_cast<uint32_t>(g_random % n) : 0;
}

struct Spot {
    int32_t x, y;
};

// The buttons of the screens and the pause panel, where a player would tap.
const Spot kSpots[] = {
    {97, 176},
    {143, 176}, // sound choice
    {120, 166},
    {120, 206},
    {120, 246}, // menu
    {148, 63},
    {208, 63},
    {148, 103},
    {208, 103}, // configuration rows
    {148, 143},
    {208, 143},
    {148, 183},
    {208, 183},
    {120, 280},
    {120, 300}, // RETURN, a tap low on the ranking
    {119, 150},
    {119, 174},
    {119, 198}, // pause panel: RESUME, RESET, EXIT
};

// One saved file at the start of a session: kept, missing, cut, garbage or a folder in its place.
void damage(const std::string &path, size_t size) {
    std::string bytes;
    switch (draw(6)) {
    case 0: return; // as the last session left it
    case 1:
        unlink(path.c_str());
        rmdir(path.c_str());
        return;
    case 2: bytes.assign(draw(static_cast<uint32_t>(size)), '\0'); break;
    case 3: bytes.assign(size + draw(8), '\0'); break;
    case 4:
        unlink(path.c_str());
        mkdir(path.c_str(), 0700); // saves into it fail; the game plays on
        return;
    default: bytes.assign(size, '\0'); break;
    }
    for (char &c : bytes)
        c = static_cast<char>(draw(4) ? draw(256) : draw(2));
    rmdir(path.c_str());
    fuzz_write_file(path, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

// The panel for the coming frames: taps on buttons, holds and drags, idle stretches.
struct Gesture {
    int32_t frames_left = 0;
    int32_t pressed = 0, x = 0, y = 0, dx = 0, dy = 0;
};

void next_gesture(Gesture *g, int32_t scene) {
    const uint32_t pick = draw(100);
    if (scene == SCENE_BATTLE && pick < 70) { // steer and drop charges
        *g = Gesture{static_cast<int32_t>(1 + draw(120)),
                     1,
                     static_cast<int32_t>(draw(280)) - 20,
                     static_cast<int32_t>(draw(120)),
                     static_cast<int32_t>(draw(7)) - 3,
                     static_cast<int32_t>(draw(3)) - 1};
    } else if (pick < 75) { // a press anywhere, even off the screen
        *g = Gesture{static_cast<int32_t>(1 + draw(30)),
                     1,
                     static_cast<int32_t>(draw(300)) - 30,
                     static_cast<int32_t>(draw(380)) - 30,
                     0,
                     0};
    } else if (pick < 95) { // a tap on a button
        const Spot &s = kSpots[draw(sizeof kSpots / sizeof kSpots[0])];
        *g = Gesture{static_cast<int32_t>(1 + draw(3)),
                     1,
                     s.x + static_cast<int32_t>(draw(7)) - 3,
                     s.y + static_cast<int32_t>(draw(7)) - 3,
                     0,
                     0};
    } else { // nothing for a while: the attract sequence, the demo play
        *g = Gesture{static_cast<int32_t>(1 + draw(900)), 0, 0, 0, 0, 0};
    }
}

// The game as it stands is one a snapshot restores: saved and loaded back, it must be accepted
// (every value within the ranges the loader allows) and change nothing.
void reload_snapshot(void) {
    std::vector<uint8_t> saved(game_snapshot_size()), again(game_snapshot_size());
    char error[256] = "";
    game_snapshot_save(saved.data(), saved.size());
    if (!game_snapshot_load(saved.data(), saved.size(), error, sizeof error)) {
        fprintf(stderr, "soak: the game's own snapshot was refused: %s\n", error);
        abort();
    }
    game_snapshot_save(again.data(), again.size());
    if (again != saved) {
        fprintf(stderr, "soak: a snapshot loaded back changed the game\n");
        abort();
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: talven-soak FRAMES SEED\n");
        return 2;
    }
    const uint64_t total = strtoull(argv[1], nullptr, 10);
    g_random = strtoull(argv[2], nullptr, 10) * 0x9E3779B97F4A7C15ull | 1;
    const std::string &dir = fuzz_scratch_dir();
    const std::string score = dir + "/" + SCORE_FILE, config = dir + "/" + CONFIG_FILE;
    struct timespec begin, end;
    clock_gettime(CLOCK_MONOTONIC, &begin);
    uint64_t frames = 0, sessions = 0, pauses = 0;
    uint64_t per_scene[SCENE_COUNT] = {}, slide_frames = 0;
    while (frames < total) {
        fuzz_reset_game();
        damage(score, sizeof g_ranking);
        damage(config, sizeof g_config);
        set_save_folder(dir.c_str());
        rt_start(&kLinkedGame);
        sessions++;
        const uint64_t length = 2000 + draw(300000);
        Gesture g;
        for (uint64_t f = 0; f < length && frames < total; f++, frames++) {
            GameView view;
            rt_game_view(&view);
            per_scene[view.scene]++;
            slide_frames += view.scene == SCENE_BATTLE && view.input != 0;
            if (g.frames_left == 0) {
                // Release between gestures: that frame is the tap.
                if (g.pressed) {
                    g.pressed = 0;
                    g.frames_left = 1;
                } else {
                    next_gesture(&g, view.scene);
                }
            }
            g.frames_left--;
            g.x += g.dx;
            g.y += g.dy;
            if (draw(3000) == 0 && !rt_paused()) {
                rt_request_pause();
                pauses++;
            }
            rt_set_touch(g.pressed, g.x, g.y);
            const int32_t running = rt_frame();
            fuzz_check_game_state("soak");
            if (frames % 509 == 0)
                reload_snapshot();
            if (!running)
                break; // EXIT on the pause panel
        }
        rt_stop();
        set_save_folder("");
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds = (end.tv_sec - begin.tv_sec) + (end.tv_nsec - begin.tv_nsec) / 1e9;
    printf("soak: %llu frames in %.1f s, %llu sessions, %llu host pauses, nothing out of range\n",
           static_cast<unsigned long long>(frames),
           seconds,
           static_cast<unsigned long long>(sessions),
           static_cast<unsigned long long>(pauses));
    printf("frames by scene:");
    for (int32_t i = 0; i < SCENE_COUNT; i++)
        printf(" %d:%llu", i, static_cast<unsigned long long>(per_scene[i]));
    printf("; battle frames in SLIDE mode: %llu\n", static_cast<unsigned long long>(slide_frames));
    // A soak that never reached a screen tried nothing there.
    for (uint64_t n : per_scene)
        if (n == 0 && total >= 1000000) {
            fprintf(stderr, "soak: a scene was never reached\n");
            return 1;
        }
    return 0;
}
