// Test helpers that read a snapshot buffer through the state table: where a global lies, which entry differs, the checksum.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

constexpr size_t SNAPSHOT_HEADER = 32;

// Where the saved bytes of a global (or of a member of one) start in a snapshot.
size_t snapshot_offset(const void *global);
// The name of the first table entry whose saved bytes differ, or "" when none do.
std::string snapshot_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b);
// Writes the checksum a snapshot with these contents carries.
void snapshot_reseal(std::vector<uint8_t> *bytes);
