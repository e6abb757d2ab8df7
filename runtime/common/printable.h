// Text taken from a file as a message shows it: control bytes never reach the terminal.
#pragma once
#include <stddef.h>
#include <string>

// The bytes as they are, except those that are not printable ASCII (a NUL, ESC, BEL, any byte
// from 127 up), which appear as \xNN.
std::string printable(const char *bytes, size_t length);
inline std::string printable(const std::string &text) { return printable(text.data(), text.size()); }
