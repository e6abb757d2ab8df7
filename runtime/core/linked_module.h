// The game module linked in statically, as the front ends built with it hand it to rt_start.
#pragma once
#include "host/zol.h"
#include "runtime/core/runtime.h"
#include "state/game_view.h"

inline constexpr RtModule kLinkedGame{zol_init, zol_loop, zol_pause, zol_term, read_game_view};
