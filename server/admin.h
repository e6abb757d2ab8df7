// The operator's commands on the database itself, never over HTTP.
#pragma once
#include <string>
#include <vector>
#include "server/store.h"

// Runs one command (list-runs, hide-run ID, show-run ID, rename-player ID NAME, ban-player ID,
// unban-player ID); prints what it did; returns the exit status.
int run_admin(Store &store, const std::vector<std::string> &command);
