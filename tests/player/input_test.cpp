// The whole game with the keyboard alone and with a game controller alone: synthetic key events
// and a virtual controller drive the player's own input handling through the menus into a battle,
// pause and RESUME it, change the volume, and plug the controller out and in again.
#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/sdl/overlay.h"
#include "runtime/sdl/player.h"
#include "tests/support/module_state.h"

namespace {

class InputTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // No window and no sound: events and controllers only.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        snprintf(p_.data_dir, sizeof p_.data_dir, "%s", dir_.c_str());
        player_begin(&p_, prefs_defaults());
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
    }
    void TearDown() override {
        player_end(&p_);
        if (p_.window.window)
            window_close(&p_.window);
        if (joystick_)
            SDL_JoystickClose(joystick_);
        SDL_Quit();
        ModuleTest::TearDown();
    }
    GameView view() {
        GameView v;
        rt_game_view(&v);
        return v;
    }
    void step(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            player_handle_events(&p_);
            ASSERT_EQ(player_frame(&p_), 1);
        }
    }
    // Frames until the scene is the one wanted, at most limit.
    void wait_for(int32_t scene, int32_t limit) {
        for (int32_t i = 0; i < limit && view().scene != scene; ++i)
            step();
        ASSERT_EQ(view().scene, scene);
    }
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void key_press(SDL_Keycode code) {
        key(code, true);
        step();
        key(code, false);
        step();
    }
    void pad_button(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    void pad_press(SDL_GameControllerButton b) {
        pad_button(b, true);
        step();
        pad_button(b, false);
        step();
    }
    void plug_in() {
        device_ = SDL_JoystickAttachVirtual(
            SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        for (int i = 0; i < 100 && controls_pad_count(&p_.controls) == 0; ++i)
            step();
        ASSERT_EQ(controls_pad_count(&p_.controls), 1);
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void pull_out() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
        for (int i = 0; i < 100 && controls_pad_count(&p_.controls) == 1; ++i)
            step();
        ASSERT_EQ(controls_pad_count(&p_.controls), 0);
    }

    // Moves the virtual finger to about (x, y) with a pair of controls per axis, holding each
    // until the finger is within a step of the target.
    template <typename Hold> void move_to(int32_t x, int32_t y, Hold hold) {
        for (int axis = 0; axis < 2; ++axis) {
            for (int pass = 0; pass < 4; ++pass) {
                const int32_t at = axis == 0 ? finger_x(&p_.controls.virt) : finger_y(&p_.controls.virt);
                const int32_t to = axis == 0 ? x : y;
                if (abs(at - to) <= FINGER_SPEED / 256)
                    break;
                const int dir = axis * 2 + (to > at ? 1 : 0); // 0 left, 1 right, 2 up, 3 down
                hold(dir, true);
                for (int i = 0; i < 300; ++i) {
                    step();
                    const int32_t now = axis == 0 ? finger_x(&p_.controls.virt) : finger_y(&p_.controls.virt);
                    if ((to > at && now >= to) || (to < at && now <= to))
                        break;
                }
                hold(dir, false);
                step();
            }
        }
        EXPECT_LE(abs(finger_x(&p_.controls.virt) - x), FINGER_SPEED / 256);
        EXPECT_LE(abs(finger_y(&p_.controls.virt) - y), FINGER_SPEED / 256);
        EXPECT_EQ(p_.controls.cursor_shown, 1);
    }

    // Through the sound choice, the attract skip and the menu into a battle, then steering,
    // dropping a charge, a pause and RESUME.
    template <typename Hold, typename Press, typename Button>
    void play_into_a_battle(Hold hold, Press press, Button button) {
        step();
        ASSERT_EQ(view().scene, SCENE_SOUND_SELECT);
        move_to(143, 176, hold);
        press();
        ASSERT_EQ(view().sound, 1); // ON
        step(30);
        ASSERT_EQ(view().attract, 1);
        press(); // a release during the attract sequence leads to the menu
        wait_for(SCENE_MENU, 200);
        step(30);
        move_to(120, 165, hold);
        press(); // GAME START
        wait_for(SCENE_BATTLE, 200);
        // Held down over the left of the sea: the ship steers there; let go: a charge drops.
        button(true);
        move_to(30, 165, hold);
        step(60);
        button(false);
        step(5);
        EXPECT_EQ(view().scene, SCENE_BATTLE);
    }

    std::unique_ptr<Player> player_ = std::make_unique<Player>(); // value-initialised: all zero
    Player &p_ = *player_;
    int device_ = -1;
    SDL_Joystick *joystick_ = nullptr;
};

} // namespace

TEST_F(InputTest, TheKeyboardAlonePlaysThroughTheMenusIntoABattle) {
    const SDL_Keycode arrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    auto hold = [&](int dir, bool down) { key(arrows[dir], down); };
    auto press = [&]() { key_press(SDLK_SPACE); };
    auto button = [&](bool down) {
        key(SDLK_RETURN, down);
        step();
    };
    play_into_a_battle(hold, press, button);
    // Escape pauses; Escape and P on the pause panel choose RESUME.
    for (SDL_Keycode resume : {SDLK_ESCAPE, SDLK_p}) {
        key_press(SDLK_ESCAPE);
        EXPECT_EQ(rt_paused(), 1);
        const uint32_t frame_before = view().frame;
        step(10);
        EXPECT_EQ(view().frame, frame_before); // the battle stands still
        key_press(resume);
        step();
        EXPECT_EQ(rt_paused(), 0);
        EXPECT_EQ(view().scene, SCENE_BATTLE);
    }
    // Volume down twice, up once, mute and unmute.
    key_press(SDLK_MINUS);
    key_press(SDLK_MINUS);
    key_press(SDLK_EQUALS);
    EXPECT_EQ(p_.prefs.volume, 90);
    EXPECT_GT(p_.level_frames, 0);
    key_press(SDLK_m);
    EXPECT_EQ(p_.prefs.muted, 1);
    key_press(SDLK_m);
    EXPECT_EQ(p_.prefs.muted, 0);
    EXPECT_EQ(view().scene, SCENE_BATTLE);
}

TEST_F(InputTest, AControllerAlonePlaysThroughTheMenusIntoABattle) {
    plug_in();
    const SDL_GameControllerButton pad[] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                            SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                            SDL_CONTROLLER_BUTTON_DPAD_UP,
                                            SDL_CONTROLLER_BUTTON_DPAD_DOWN};
    auto hold = [&](int dir, bool down) { pad_button(pad[dir], down); };
    auto press = [&]() { pad_press(SDL_CONTROLLER_BUTTON_A); };
    auto button = [&](bool down) {
        pad_button(SDL_CONTROLLER_BUTTON_A, down);
        step();
    };
    play_into_a_battle(hold, press, button);
    // Start pauses, and on the pause panel chooses RESUME.
    pad_press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(rt_paused(), 1);
    pad_press(SDL_CONTROLLER_BUTTON_START);
    step();
    EXPECT_EQ(rt_paused(), 0);
    // The shoulder buttons turn the sound down and up.
    pad_press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    pad_press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(p_.prefs.volume, 80);
    pad_press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(p_.prefs.volume, 90);
    // The left stick moves the finger too.
    const int32_t x_before = finger_x(&p_.controls.virt);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    step(20);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
    step();
    EXPECT_GT(finger_x(&p_.controls.virt), x_before + 20);
    // Plugged out while the button is held: the touch lifts; plugged in again: it plays on.
    pad_button(SDL_CONTROLLER_BUTTON_A, true);
    step();
    EXPECT_EQ(p_.controls.touch.down, 1);
    pull_out();
    EXPECT_EQ(p_.controls.touch.down, 0);
    plug_in();
    pad_press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(rt_paused(), 1);
}

TEST_F(InputTest, TheCursorShowsForTheKeysAndHidesWhenTheMouseIsUsed) {
    // SDL's dummy video driver gives a window that draws nowhere, for the mouse's mapping.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    char message[256] = "";
    ASSERT_EQ(window_open(&p_.window, 2, 0, nullptr, message, sizeof message), 1) << message;
    step();
    // The frame as the game drew it, and as the player shows it.
    auto differing = [&](int32_t *left, int32_t *top, int32_t *right, int32_t *bottom) {
        std::vector<uint8_t> game(sizeof p_.rgb);
        rt_compose_rgb(game.data());
        player_present(&p_);
        int32_t n = 0;
        *left = *top = 1 << 30;
        *right = *bottom = -1;
        for (int32_t y = 0; y < RT_SCREEN_H; ++y) {
            for (int32_t x = 0; x < RT_SCREEN_W; ++x) {
                const size_t at = (static_cast<size_t>(y) * RT_SCREEN_W + x) * 3;
                if (memcmp(&game[at], &p_.rgb[at], 3) == 0)
                    continue;
                ++n;
                *left = std::min(*left, x), *right = std::max(*right, x);
                *top = std::min(*top, y), *bottom = std::max(*bottom, y);
            }
        }
        return n;
    };
    int32_t l, t, r, b;
    EXPECT_EQ(differing(&l, &t, &r, &b), 0); // nothing over the picture yet
    key(SDLK_RIGHT, true);
    step(5);
    key(SDLK_RIGHT, false);
    step();
    const int32_t fx = finger_x(&p_.controls.virt), fy = finger_y(&p_.controls.virt);
    EXPECT_EQ(fx, (120 * 256 + 5 * FINGER_SPEED) / 256);
    ASSERT_GT(differing(&l, &t, &r, &b), 0);
    // The cursor, and nothing else, within four pixels of the finger.
    EXPECT_GE(l, fx - 4);
    EXPECT_LE(r, fx + 4);
    EXPECT_GE(t, fy - 4);
    EXPECT_LE(b, fy + 4);
    // A mouse press at the screen's (143, 176): the cursor goes, the panel is touched there.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 143 * 2 + 1;
    e.button.y = 176 * 2 + 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    player_handle_events(&p_);
    EXPECT_EQ(p_.controls.cursor_shown, 0);
    EXPECT_EQ(p_.controls.touch.down, 1);
    EXPECT_EQ(p_.controls.touch.x, 143);
    EXPECT_EQ(p_.controls.touch.y, 176);
    EXPECT_EQ(differing(&l, &t, &r, &b), 0);
    // The level display shows over the picture after a volume key.
    key_press(SDLK_MINUS);
    EXPECT_GT(differing(&l, &t, &r, &b), 0);
    EXPECT_GE(t, OVERLAY_TEXT_Y - 3);
    EXPECT_LE(b, OVERLAY_TEXT_Y + 10);
}
