// The battles waiting to be sent to the world ranking: replay files in a folder of their own, so
// that the replay folder's pruning never drops one and a stopped player sends them next time.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

// Puts a replay's bytes into dir (made when missing) under name, which must end in ".replay";
// names sort by when the battle ended (the replay folder's names do). Written whole or not at all.
bool outbox_add(const std::string &dir, const std::string &name, const std::vector<uint8_t> &bytes, std::string *error);
// The waiting replays' paths, oldest first; files of other names are passed over.
std::vector<std::string> outbox_list(const std::string &dir);
