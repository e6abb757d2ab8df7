// Admin commands: hide or show a run, rename, ban or unban a player.
#include "server/admin.h"
#include <stdio.h>
#include "server/clock.h"
#include "server/names.h"

// Maps one operator command to a store call or a listing, and its outcome to an exit status.
// Branches test the word together with the argument count, so a known word with wrong arguments
// ends at the last line like an unknown one. The vector must hold at least the command word.
int run_admin(Store &store, const std::vector<std::string> &c) {
    const std::string &what = c[0];
    // Success goes to stdout with status 0, failure to stderr with status 1.
    auto done = [](bool ok, const std::string &line) {
        fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "talven-ranking: ", line.c_str());
        return ok ? 0 : 1;
    };
    if ((what == "hide-run" || what == "show-run") && c.size() == 2) {
        const bool hide = what == "hide-run";
        return done(store.set_hidden(c[1], hide), hide ? "run " + c[1] + " hidden" : "run " + c[1] + " shown again");
    }
    if ((what == "ban-player" || what == "unban-player") && c.size() == 2) {
        const bool ban = what == "ban-player";
        return done(store.set_banned(c[1], ban), "player " + c[1] + (ban ? " banned" : " no longer banned"));
    }
    if (what == "list-runs" && c.size() == 1) {
        for (const RunRow &r : store.all_runs())
            printf("%s %s %s score %u level %d player %s %s%s\n",
                   r.id.c_str(),
                   iso_utc(r.arrived).c_str(),
                   r.status.c_str(),
                   r.score,
                   r.level,
                   r.player_id.c_str(),
                   r.player_name.c_str(),
                   r.hidden ? " (hidden)" : "");
        return 0;
    }
    if (what == "rename-player" && c.size() == 3) {
        std::string name, why;
        // The new name goes through the same normalise_name as one sent over HTTP, so both routes
        // store one form.
        if (!normalise_name(c[2], &name, &why))
            return done(false, why);
        const int r = store.rename_player(c[1], name);
        return done(r == 1,
                    r == 1  ? "player " + c[1] + " renamed " + name
                    : r < 0 ? "the name " + name + " is taken"
                            : "no player " + c[1]);
    }
    return done(false, "unknown admin command '" + what + "' or wrong arguments (try --help)");
}
