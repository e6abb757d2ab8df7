// The statements both stores run, written once: SQLite binds $1, $2, ... by name, PostgreSQL as
// its own numbered parameters.
#pragma once

namespace sql {

// No conflict target is named, so a clash on id, name or token hash alike inserts no row instead
// of raising an error.
inline constexpr char kAddPlayer[] =
    "INSERT INTO players (id, name, token_hash, created) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING";
inline constexpr char kPlayer[] = "SELECT id, name, banned FROM players WHERE id = $1";
inline constexpr char kPlayerByToken[] = "SELECT id, name, banned FROM players WHERE token_hash = $1";
// Leaves out the player $2, whose own present name does not count as taken.
inline constexpr char kNameTaken[] = "SELECT id FROM players WHERE name = $1 AND id <> $2";
inline constexpr char kRename[] = "UPDATE players SET name = $2 WHERE id = $1";
inline constexpr char kBan[] = "UPDATE players SET banned = $2 WHERE id = $1";

// reason, verified and hidden take the schema's defaults. A battle already in the table, from any
// player, inserts nothing, because runs_battle is unique.
inline constexpr char kAddRun[] =
    "INSERT INTO runs (id, player_id, battle, replay, status, score, level, frames, arrived)"
    " VALUES ($1, $2, $3, $4, 'queued', $5, $6, $7, $8) ON CONFLICT DO NOTHING";
inline constexpr char kQueued[] = "SELECT COUNT(*) FROM runs WHERE status = 'queued'";
// A run's row with its player's name, as RunRow holds it.
#define TALVEN_RUN_ROWS                                                                                                \
    "SELECT r.id, r.player_id, p.name, r.status, r.reason, r.score, r.level, r.frames, r.arrived, r.verified,"         \
    " r.hidden FROM runs r JOIN players p ON p.id = r.player_id"
inline constexpr char kRun[] = TALVEN_RUN_ROWS " WHERE r.id = $1";
inline constexpr char kRunOfBattle[] = TALVEN_RUN_ROWS " WHERE r.battle = $1";
// The id settles equal arrival times, so the order is the same on each call.
inline constexpr char kAllRuns[] = TALVEN_RUN_ROWS " ORDER BY r.arrived, r.id";
#undef TALVEN_RUN_ROWS
inline constexpr char kRunReplay[] = "SELECT replay FROM runs WHERE id = $1";
inline constexpr char kHide[] = "UPDATE runs SET hidden = $2 WHERE id = $1";

// Numbers each player's runs from the best down and keeps number 1. The filters must stay in the
// inner query: if a player's 900 is hidden, their 700 then becomes number 1, whereas filtering
// outside would drop the player from the board. Of two equal scores the earlier arrival counts,
// and a run arriving exactly at $2 falls outside the period.
inline constexpr char kBoard[] =
    "SELECT id, player_id, name, score, level, arrived FROM ("
    " SELECT r.id, r.player_id, p.name, r.score, r.level, r.arrived,"
    "  ROW_NUMBER() OVER (PARTITION BY r.player_id ORDER BY r.score DESC, r.arrived, r.id) AS n"
    " FROM runs r JOIN players p ON p.id = r.player_id"
    " WHERE r.status = 'verified' AND r.hidden = 0 AND p.banned = 0 AND r.arrived >= $1 AND r.arrived < $2"
    ") best WHERE n = 1 ORDER BY score DESC, arrived, id";

// The oldest queued run; PostgreSQL adds FOR UPDATE SKIP LOCKED so that each worker takes another.
inline constexpr char kNextQueued[] =
    "SELECT id, replay FROM runs WHERE status = 'queued' ORDER BY arrived, id LIMIT 1";
// The status test makes a verdict final: a second one for the same run changes no row. The claimed
// score and level are overwritten with those passed in.
inline constexpr char kFinish[] = "UPDATE runs SET status = $2, reason = $3, score = $4, level = $5, verified = $6"
                                  " WHERE id = $1 AND status = 'queued'";

} // namespace sql
