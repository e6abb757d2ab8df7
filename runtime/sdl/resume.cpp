// Saving the game on the way out and restoring it on the next start, through the game snapshot.
#include "runtime/sdl/resume.h"
#include <stdio.h>
#include <string>
#include <vector>
#include "game/host/zol.h"
#include "game/save/stale_temps.h"
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/common/output_file.h"
#include "runtime/common/set_aside.h"
#include "runtime/common/whole_file.h"
#include "runtime/core/runtime.h"
#include "runtime/snapshot/snapshot.h"

// Carries an unfinished game from one run to the next as a snapshot file. The check here decides
// whether there is a game to keep, resume_save writes it, and resume_load puts it back into a game
// that has already been started. Loading uses the file up: it is removed after a success and set
// aside or removed after a refusal, so the next start does not meet it again.
int32_t resume_worth_keeping(void) {
    if (rt_ended())
        return 0;
    GameView view;
    rt_game_view(&view);
    const int32_t in_game =
        view.scene == SCENE_GET_READY || view.scene == SCENE_BATTLE || view.scene == SCENE_RETRY_READY;
    return in_game && !view.attract;
}

static std::string file_in(const char *dir, const char *name) { return std::string(dir) + "/" + name; }

int32_t resume_save(const char *dir, char *message, size_t size) {
    std::vector<uint8_t> bytes(game_snapshot_size());
    if (!game_snapshot_save(bytes.data(), bytes.size())) {
        snprintf(message, size, "the game could not be kept");
        return 0;
    }
    return output_write_whole(file_in(dir, RESUME_FILE).c_str(), bytes.data(), bytes.size(), message, size);
}

ResumeResult resume_load(const char *dir, char *message, size_t size) {
    const std::string path = file_in(dir, RESUME_FILE);
    // The prefix comes to ".resume.snapshot.", with a dot at both ends, so the kept game itself
    // does not match.
    remove_stale_temps(dir, (std::string(".") + RESUME_FILE + ".").c_str()); // a killed player's part file
    std::vector<uint8_t> bytes;
    char why[512] = "";
    // One byte over the snapshot's size is let through, so a file slightly too long is judged by
    // game_snapshot_load.
    const WholeFileRules rules{game_snapshot_size() + 1, 0, 1};
    const int32_t got = read_whole_file(path.c_str(), "kept game", rules, &bytes, why, sizeof why);
    if (got == WHOLE_FILE_MISSING)
        return RESUME_NONE;
    if (got == WHOLE_FILE_READ && game_snapshot_load(bytes.data(), bytes.size(), why, sizeof why)) {
        // Removed only now that the game is restored; a failed load still has the file to set
        // aside.
        remove(path.c_str());
        // The host's mute is part of the snapshot; the sound output hears of it again.
        zol_setmute(rt_muted());
        // A game kept while paused comes back paused, so only a running one needs the request.
        if (!rt_paused())
            rt_request_pause();
        snprintf(message, size, "the game left last time is back, paused: RESUME goes on, RESET leaves it");
        return RESUME_LOADED;
    }
    char aside[4200];
    if (set_aside(path.c_str(), aside, sizeof aside)) {
        snprintf(
            message, size, "the game left last time could not be restored (%s); it was set aside as %s", why, aside);
    } else {
        remove(path.c_str());
        snprintf(message, size, "the game left last time could not be restored (%s) and was removed", why);
    }
    return RESUME_REFUSED;
}
