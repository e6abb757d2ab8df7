// The generated session: scripted taps on the front-end screens, drawn touches in the battles.
#include "tests/snapshot/tour.h"
#include "game/battle/battle.h"
#include "game/scene/scene.h"
#include "runtime/core/runtime.h"

// Plays a session by looking at the game's state before each frame and choosing one input from it.
// Tour::next() must be called exactly once per frame, because its count of calls serves as the
// time spent in a scene. Queued touches go out first, then a pause is answered, and only then does
// the current scene decide. Counts of earlier visits make a repeated scene take another course.
std::vector<int16_t> tour_demo(void) {
    std::vector<int16_t> demo(DEMO_FRAMES);
    for (int32_t n = 0; n < (int32_t)demo.size(); n++) {
        // Each step lasts four entries and stays within 41 to 200, so it never collides with the 0
        // of every 28th entry: n = 100 gives 40 + 25 + 1 = 66.
        demo[n] = n % 28 == 27 ? 0 : (int16_t)(40 + (n / 4) % 160 + 1);
    }
    return demo;
}

void Tour::tap(int32_t x, int32_t y) {
    // Press and release take a frame each, so a tap needs two calls of next() to play out.
    queued_.push_back({1, x, y, 0});
    queued_.push_back({0, x, y, 0});
}

// Holds a drawn place for a drawn time (steering), then releases (a charge).
TourInput Tour::battle_touch(void) {
    if (hold_ > 0) {
        hold_--;
        return {1, hold_x_, hold_y_, 0};
    }
    if (rest_ > 0) {
        rest_--;
        return {0, hold_x_, hold_y_, 0};
    }
    // The drawing frame is itself pressed, so a hold of 4 gives 5 pressed frames. Changing the
    // order of these draws changes every later touch of the same seed.
    hold_ = random_.range(4, 40);
    rest_ = random_.range(1, 10);
    hold_x_ = random_.range(0, 239);
    hold_y_ = random_.range(40, 300);
    return {1, hold_x_, hold_y_, 0};
}

TourInput Tour::next(void) {
    if (g_scene != scene_) {
        scene_ = g_scene;
        // The first call in a scene counts as 0, and the count runs on while queued touches play
        // or the game is paused.
        in_scene_ = 0;
        attract_starts_ += g_scene == SCENE_ATTRACT_START;
        games_ += g_scene == SCENE_BATTLE && g_attract == 0;
        if (g_scene == SCENE_BATTLE) {
            paused_this_game_ = false;
        }
    } else {
        in_scene_++;
    }
    if (!queued_.empty()) {
        TourInput in = queued_.front();
        queued_.pop_front();
        return in;
    }
    if (rt_paused()) {
        tap(120, games_ == 1 ? 150 : 175); // RESUME in the first game, RESET in the retry
        // This frame stays released; the tap starts with the next call.
        return {0, 0, 0, 0};
    }
    switch (g_scene) {
    case SCENE_SOUND_SELECT:
        if (in_scene_ > 0) {
            tap(140, 176); // ON
        }
        break;
    case SCENE_LOGO:
        if (attract_starts_ == 2 && in_scene_ == 10) {
            for (int i = 0; i < 30; i++) {
                queued_.push_back({1, 100, 100, 0});
            }
            queued_.push_back({0, 100, 100, 0}); // the attract skip
        }
        break;
    case SCENE_MENU:
        if (in_scene_ == 1) {
            const int32_t y[3] = {246, 206, 166}; // CONFIGURATION, LOCAL RANKING, GAME START
            // Visits 0 and 1 pick 246 and 206; every later one picks 166.
            tap(120, y[menu_visits_ < 3 ? menu_visits_ : 2]);
            menu_visits_++;
        }
        break;
    case SCENE_CONFIG:
        if (in_scene_ == 1) {
            tap(210, 184); // quick retry on
            tap(120, 295); // RETURN
        }
        break;
    case SCENE_RANKING:
        if (in_scene_ == 50) {
            tap(10, 300);
        }
        break;
    case SCENE_RESULT:
        if (in_scene_ == 5) {
            tap(120, 160);
        }
        break;
    case SCENE_BATTLE:
        if (g_attract != 0) {
            break;
        }
        if (!paused_this_game_ && in_scene_ == (games_ == 1 ? 60 : 120)) {
            paused_this_game_ = true;
            return {0, 0, 0, 1};
        }
        // After 700 frames, or once g_death is set, the finger stays off.
        if (in_scene_ < 700 && g_death == 0) {
            return battle_touch();
        }
        break;
    default: break;
    }
    return {0, 0, 0, 0};
}

bool Tour::done(void) const {
    return attract_starts_ >= 3 && g_scene == SCENE_BATTLE && g_attract != 0 && in_scene_ >= 200;
}
