// The save folder: made under the frontend's save directory, handed to the module's file layer.
#include "runtime/libretro/save_folder.h"
#include <filesystem>
#include <string>
#include <unistd.h>
#include "game/save/save_file.h"
#include "runtime/libretro/log.h"

// Turns the frontend's save directory into a folder for the game's files by making it, testing it
// for writing and passing its path to set_save_folder. Any step that fails goes through
// keep_nothing, which clears the folder, logs one warning and supplies the 0 that
// save_folder_choose returns.
static int32_t keep_nothing(const char *reason) {
    set_save_folder(nullptr);
    core_log(RETRO_LOG_WARN, "%s: scores and settings will not be kept", reason);
    return 0;
}

int32_t save_folder_choose(const char *save_dir) {
    if (!save_dir || !save_dir[0])
        return keep_nothing("the frontend gives no save directory");
    const std::string folder = std::string(save_dir) + "/talven";
    std::error_code ec;
    // A folder that already exists leaves ec clear, so the code tests ec and not the returned
    // bool.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        return keep_nothing(("cannot make " + folder + (ec ? ": " + ec.message() : "")).c_str());
    }
    if (access(folder.c_str(), W_OK) != 0)
        return keep_nothing(("cannot write in " + folder).c_str());
    if (!set_save_folder(folder.c_str()))
        return keep_nothing(("the path " + folder + " is too long").c_str());
    core_log(RETRO_LOG_INFO, "scores and settings are kept in %s", folder.c_str());
    return 1;
}
