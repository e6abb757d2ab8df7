// The angle helper shared by the trigonometry and direction operations.
#pragma once
#include <stdint.h>

// Any int as a step of the turn, 0 to 627.
int32_t core_reduce_angle(int32_t a);
