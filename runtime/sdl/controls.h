// The player's inputs: mouse and fingers as the touch panel, keys and game controllers as a virtual finger, and the player's own keys.
#pragma once
#include <SDL.h>
#include <stdint.h>
#include "runtime/frontend/touch_latch.h"
#include "runtime/frontend/virtual_finger.h"

struct PlayerWindow;

constexpr int32_t CONTROLS_MAX_PADS = 8;

// What a key or button asks of the player, besides the touch panel.
constexpr uint32_t CONTROL_PAUSE = 1 << 0;       // Escape, P, a pad's Start: pause, or RESUME while paused
constexpr uint32_t CONTROL_FULLSCREEN = 1 << 1;  // F11, Alt+Enter
constexpr uint32_t CONTROL_SCREENSHOT = 1 << 2;  // F12
constexpr uint32_t CONTROL_CAPTURE = 1 << 3;     // F9
constexpr uint32_t CONTROL_VOLUME_DOWN = 1 << 4; // minus, a pad's left shoulder
constexpr uint32_t CONTROL_VOLUME_UP = 1 << 5;   // plus, a pad's right shoulder
constexpr uint32_t CONTROL_MUTE = 1 << 6;        // M
constexpr uint32_t CONTROL_QUIT = 1 << 7;        // the window closed
constexpr uint32_t CONTROL_FOCUS_LOST = 1 << 8;  // the window lost the focus or was minimised

// Which presses move the virtual finger's button.
enum FingerButton : int32_t { BUTTON_SPACE = 1, BUTTON_ENTER = 2, BUTTON_PAD = 4 };

struct Controls {
    TouchLatch touch;
    SDL_FingerID finger; // the finger that is the touch, while finger_down
    int32_t finger_down;
    VirtualFinger virt;
    int32_t virt_buttons; // FingerButton bits held
    int32_t cursor_shown; // the virtual finger was used last, so its cursor is drawn
    int32_t fast;         // Tab or a pad's Y held: fast-forward while a replay plays
    SDL_GameController *pads[CONTROLS_MAX_PADS];
};

void controls_reset(Controls *c);
// Handles one event. window (null without one) maps mouse and finger positions.
uint32_t controls_event(Controls *c, const SDL_Event &event, const PlayerWindow *window);
// The panel for the next game frame, after one frame of the virtual finger's movement.
TouchSample controls_frame(Controls *c);
// A tap at (x, y) on the next two frames, as a finger would make it.
void controls_tap(Controls *c, int32_t x, int32_t y);
// Lifts every touch: the release of a button held while the focus moved away may never arrive.
void controls_lift(Controls *c);
// Controllers open now.
int32_t controls_pad_count(const Controls *c);
void controls_close(Controls *c);
