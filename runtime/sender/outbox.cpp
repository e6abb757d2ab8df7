// The outbox folder: one replay file per waiting battle, written through a temporary file.
#include "runtime/sender/outbox.h"
#include <algorithm>
#include <filesystem>
#include "runtime/common/directories.h"
#include "runtime/common/output_file.h"

namespace fs = std::filesystem;

// Keeps waiting replays as plain files in one folder, with the file names as the only index.
// Adding and listing share this name test, so a file that was added is also found again, while
// hidden files, names with a slash and a bare ".replay" are turned away.
static bool is_replay_name(const std::string &name) {
    const std::string ext = ".replay";
    return name.size() > ext.size() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

bool outbox_add(const std::string &dir, const std::string &name, const std::vector<uint8_t> &bytes,
                std::string *error) {
    if (!is_replay_name(name)) {
        *error = "'" + name + "' is not a replay's name";
        return false;
    }
    char message[4400];
    if (!make_directories(dir.c_str(), message, sizeof message) ||
        !output_write_whole((dir + "/" + name).c_str(), bytes.data(), bytes.size(), message, sizeof message)) {
        *error = message;
        return false;
    }
    return true;
}

std::vector<std::string> outbox_list(const std::string &dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms do not throw: a missing folder gives an empty list, and an error midway
    // ends the walk with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_replay_name(name) && it->is_regular_file(ec))
            names.push_back(name);
    }
    // Directory order is unspecified, so the order of sending comes from this sort.
    std::sort(names.begin(), names.end());
    for (std::string &n : names)
        n = dir + "/" + n;
    return names;
}
