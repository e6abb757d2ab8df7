// Random ids and secrets, and the hashes kept in their place.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>

// bytes random bytes from the operating system's generator, as lower-case hex.
std::string random_hex(size_t bytes);
// SHA-256 as lower-case hex.
std::string sha256_hex(const void *data, size_t size);
inline std::string sha256_hex(const std::string &s) { return sha256_hex(s.data(), s.size()); }
