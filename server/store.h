// The ranking's storage: players, runs and boards behind one small interface, with an embedded
// SQLite file or a shared PostgreSQL database underneath.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stdint.h>
#include <string>
#include <vector>

struct PlayerRow {
    std::string id, name;
    bool banned = false;
};

struct RunRow {
    std::string id, player_id, player_name;
    std::string status; // queued, verified or refused
    std::string reason; // why it was refused
    uint32_t score = 0; // as the replay claims, or as the battle played once verified
    int32_t level = 0;
    uint32_t frames = 0;
    int64_t arrived = 0;  // microseconds since 1970 (UTC), by the server's clock
    int64_t verified = 0; // when its verdict was reached; 0 while queued
    bool hidden = false;
};

struct NewRun {
    std::string id, player_id;
    std::string battle; // the battle's identity: its start and input, hashed
    std::vector<uint8_t> replay;
    uint32_t score = 0;
    int32_t level = 0;
    uint32_t frames = 0;
    int64_t arrived = 0;
};

// One row of a board: a player's best verified run in the period.
struct BoardRow {
    std::string run_id, player_id, name;
    uint32_t score = 0;
    int32_t level = 0;
    int64_t arrived = 0;
};

struct QueuedRun {
    std::string id;
    std::vector<uint8_t> replay;
};

struct VerifyOutcome {
    bool verified = false;
    std::string reason;
    uint32_t score = 0;
    int32_t level = 0;
    int64_t when = 0;
};

// A database that cannot be reached or refused a statement.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Store {
public:
    virtual ~Store() = default;
    // Applies the numbered migrations not applied yet; returns the schema's version after.
    virtual int migrate() = 0;

    // False when the name is taken (names are stored upper-case, so unique regardless of case).
    virtual bool add_player(const std::string &id, const std::string &name, const std::string &token_hash,
                            int64_t now) = 0;
    virtual std::optional<PlayerRow> player(const std::string &id) = 0;
    virtual std::optional<PlayerRow> player_by_token(const std::string &token_hash) = 0;
    // 1 renamed, 0 no such player, -1 the name is taken.
    virtual int rename_player(const std::string &id, const std::string &name) = 0;
    virtual bool set_banned(const std::string &id, bool banned) = 0;

    // Committed before it returns. False when the same battle is there already.
    virtual bool add_run(const NewRun &run) = 0;
    virtual int64_t queued_count() = 0;
    virtual std::optional<RunRow> run(const std::string &id) = 0;
    // The run of this battle (NewRun::battle), whoever sent it.
    virtual std::optional<RunRow> run_of_battle(const std::string &battle) = 0;
    virtual bool run_replay(const std::string &id, std::vector<uint8_t> *replay) = 0;
    virtual bool set_hidden(const std::string &run_id, bool hidden) = 0;
    // Every run, oldest first (the replays left out).
    virtual std::vector<RunRow> all_runs() = 0;

    // Each player's best verified, shown run that arrived in [from, to) of a player not banned,
    // best first: higher score, then the earlier arrival.
    virtual std::vector<BoardRow> board(int64_t from, int64_t to) = 0;

    // Claims the oldest queued run no other worker holds, gives it to verify and records the
    // outcome, all or nothing: a run whose worker dies stays queued. False when none is queued.
    virtual bool verify_next(const std::function<VerifyOutcome(const QueuedRun &)> &verify) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); throws StoreError for another.
std::unique_ptr<Store> open_store(const std::string &url);
std::unique_ptr<Store> open_sqlite_store(const std::string &path);
std::unique_ptr<Store> open_postgres_store(const std::string &url);
