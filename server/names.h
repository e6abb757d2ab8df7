// Player names: what the game's font can draw, 3 to 12 characters, kept upper-case.
#pragma once
#include <string>

// The name as stored (lower case raised), or false with a one-line reason.
bool normalise_name(const std::string &given, std::string *name, std::string *error);
