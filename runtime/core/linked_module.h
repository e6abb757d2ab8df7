// The game module linked in statically, as the front ends built with it hand it to rt_start.
#pragma once
#include "game/host/zol.h"
#include "game/state/game_view.h"
#include "runtime/core/runtime.h"

inline constexpr RtModule kLinkedGame{zol_init, zol_loop, zol_pause, zol_term, read_game_view};
