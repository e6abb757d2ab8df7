// The shared store: PostgreSQL through libpqxx, a connection per thread; any number of server
// processes use one database, and workers claim queued runs with FOR UPDATE SKIP LOCKED.
#include <atomic>
#include <chrono>
#include <pqxx/pqxx>
#include "server/queries.h"
#include "server/schema.h"
#include "server/store.h"

namespace {

// Answers each store call with a libpqxx transaction on the calling thread's own connection,
// running a query text and copying the result into plain rows. The methods run their bodies inside
// guarded(), and conn() supplies the connection. A write lasts only once t.commit() returns;
// leaving the scope earlier, by return or exception, rolls it back. verify_next() is the one that
// calls back to its caller with the transaction still open.
int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Sends the bytes as a binary parameter, so a zero byte inside a replay does not end the value.
pqxx::binarystring bytes_of(const std::vector<uint8_t> &b) { return pqxx::binarystring(b.data(), b.size()); }

// Query results arrive as text, with binary columns escaped; binarystring undoes that before the
// bytes are copied out.
std::vector<uint8_t> bytes_from(const pqxx::field &f) {
    const pqxx::binarystring b(f);
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

// Any libpqxx failure becomes a StoreError with its first line.
template <typename F> auto guarded(F &&f) -> decltype(f()) {
    try {
        // Exceptions of other types, such as one thrown by the verify callback, pass through
        // unchanged.
        return f();
    } catch (const pqxx::failure &e) {
        std::string why = e.what();
        // "ERROR: a\nDETAIL: b" becomes "ERROR: a"; with no newline, find gives npos and the whole
        // text stays.
        why = why.substr(0, why.find('\n'));
        throw StoreError("postgresql: " + why);
    }
}

// The object holds just a URL and a number, so threads calling one store at the same time never
// share a transaction.
class PostgresStore : public Store {
public:
    // Connecting here makes a bad URL fail at construction, not at the first query. Ids start at
    // 1, so a thread's initial owner of 0 matches no store. The lambda returns a pointer because a
    // plain return would try to copy the connection.
    explicit PostgresStore(const std::string &url) : url_(url), id_(++instances_) {
        guarded([&] { return &conn(); });
    }

    // All migrations share one transaction: if the third fails, the first two are undone with it
    // and the next call starts from the same place.
    int migrate() override {
        return guarded([&] {
            pqxx::work t(conn());
            // Processes starting together take turns; the first applies, the rest find it done.
            t.exec("SELECT pg_advisory_xact_lock(7406118)");
            // Runs on every call, so the text has to accept a table that is already there.
            t.exec(SCHEMA_TABLE_SQL);
            int version = 0;
            for (size_t i = 0; i < MIGRATION_COUNT; i++) {
                const pqxx::result have =
                    t.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", MIGRATIONS[i].version);
                if (have.empty()) {
                    t.exec(MIGRATIONS[i].sql);
                    t.exec_params("INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)",
                                  MIGRATIONS[i].version,
                                  now_us());
                }
                // Set for migrations found already applied too, so an up-to-date database still
                // reports its version.
                version = MIGRATIONS[i].version;
            }
            // Also releases the advisory lock, so the next process in line reads the versions
            // recorded here.
            t.commit();
            return version;
        });
    }

    bool add_player(const std::string &id, const std::string &name, const std::string &token_hash,
                    int64_t now) override {
        return guarded([&] {
            pqxx::work t(conn());
            const pqxx::result r = t.exec_params(sql::kAddPlayer, id, name, token_hash, now);
            t.commit();
            // False means the statement ran but inserted nothing; an error it does not absorb
            // itself is thrown as StoreError.
            return r.affected_rows() == 1;
        });
    }
    std::optional<PlayerRow> player(const std::string &id) override { return player_where(sql::kPlayer, id); }
    std::optional<PlayerRow> player_by_token(const std::string &hash) override {
        return player_where(sql::kPlayerByToken, hash);
    }
    // Gives 1 when renamed, 0 when no row was updated, -1 when the name is taken. The two queries
    // take their values in opposite orders: kNameTaken name then id, kRename id then name.
    int rename_player(const std::string &id, const std::string &name) override {
        return guarded([&] {
            pqxx::work t(conn());
            if (!t.exec_params(sql::kNameTaken, name, id).empty())
                return -1;
            // The check above cannot see a rename that another connection has not committed yet.
            // The violation must be caught here, because guarded() would turn it into a
            // StoreError.
            try {
                const pqxx::result r = t.exec_params(sql::kRename, id, name);
                t.commit();
                return r.affected_rows() == 1 ? 1 : 0;
            } catch (const pqxx::unique_violation &) { // taken at the same moment by another
                return -1;
            }
        });
    }
    bool set_banned(const std::string &id, bool banned) override { return set_flag(sql::kBan, id, banned); }

    bool add_run(const NewRun &n) override {
        return guarded([&] {
            pqxx::work t(conn());
            // Values go in the order of $1 to $8 in kAddRun. The braces widen the numbers to 64
            // bits and refuse to compile if a value might not fit.
            const pqxx::result r = t.exec_params(sql::kAddRun,
                                                 n.id,
                                                 n.player_id,
                                                 n.battle,
                                                 bytes_of(n.replay),
                                                 int64_t{n.score},
                                                 int64_t{n.level},
                                                 int64_t{n.frames},
                                                 n.arrived);
            t.commit();
            return r.affected_rows() == 1;
        });
    }
    int64_t queued_count() override {
        return guarded([&] {
            // A read-only transaction has nothing to save, so it just ends with its scope.
            pqxx::read_transaction t(conn());
            return t.exec(sql::kQueued)[0][0].as<int64_t>();
        });
    }
    std::optional<RunRow> run(const std::string &id) override { return run_where(sql::kRun, id); }
    std::optional<RunRow> run_of_battle(const std::string &battle) override {
        return run_where(sql::kRunOfBattle, battle);
    }
    std::vector<RunRow> all_runs() override {
        return guarded([&] {
            pqxx::read_transaction t(conn());
            std::vector<RunRow> rows;
            for (const pqxx::row &f : t.exec(sql::kAllRuns))
                rows.push_back(run_of(f));
            return rows;
        });
    }
    // When no row is found, *replay is left as it was.
    bool run_replay(const std::string &id, std::vector<uint8_t> *replay) override {
        return guarded([&] {
            pqxx::read_transaction t(conn());
            const pqxx::result r = t.exec_params(sql::kRunReplay, id);
            if (r.empty())
                return false;
            *replay = bytes_from(r[0][0]);
            return true;
        });
    }
    bool set_hidden(const std::string &id, bool hidden) override { return set_flag(sql::kHide, id, hidden); }

    std::vector<BoardRow> board(int64_t from, int64_t to) override {
        return guarded([&] {
            pqxx::read_transaction t(conn());
            std::vector<BoardRow> rows;
            for (const pqxx::row &f : t.exec_params(sql::kBoard, from, to))
                rows.push_back(BoardRow{f[0].as<std::string>(),
                                        f[1].as<std::string>(),
                                        f[2].as<std::string>(),
                                        (uint32_t)f[3].as<int64_t>(),
                                        f[4].as<int32_t>(),
                                        f[5].as<int64_t>()});
            return rows;
        });
    }

    // The claim is the row's lock, held while the battle plays: another worker skips it, and a
    // worker that dies drops its connection, which ends the transaction and frees the run.
    bool verify_next(const std::function<VerifyOutcome(const QueuedRun &)> &verify) override {
        return guarded([&] {
            pqxx::work t(conn());
            // With runs A and B queued, one worker locks A and a second gets B. The locking clause
            // is added here because the SQLite store uses the same query text, and SQLite has no
            // such clause.
            const pqxx::result r = t.exec(std::string(sql::kNextQueued) + " FOR UPDATE SKIP LOCKED");
            // Empty means that nothing is queued or that other workers hold what is.
            if (r.empty()) {
                t.commit();
                return false;
            }
            const QueuedRun q{r[0][0].as<std::string>(), bytes_from(r[0][1])};
            // The callback must not use this store on this thread: a connection carries one
            // transaction at a time. If it throws, the rollback leaves the run queued.
            const VerifyOutcome o = verify(q);
            t.exec_params(sql::kFinish,
                          q.id,
                          o.verified ? "verified" : "refused",
                          o.reason,
                          int64_t{o.score},
                          int64_t{o.level},
                          o.when);
            // The verdict becomes visible and the lock goes in one step, so no worker can find the
            // run unlocked and still queued.
            t.commit();
            return true;
        });
    }

private:
    // Columns are read by position, so the run queries must all select these eleven in this order.
    // as<>() throws on NULL, so each needs a value, even for a run not yet judged.
    static RunRow run_of(const pqxx::row &f) {
        RunRow row;
        row.id = f[0].as<std::string>(), row.player_id = f[1].as<std::string>();
        row.player_name = f[2].as<std::string>(), row.status = f[3].as<std::string>();
        row.reason = f[4].as<std::string>();
        // Read as 64 bits first: an unsigned score such as 3000000000 does not fit a signed 32-bit
        // number.
        row.score = (uint32_t)f[5].as<int64_t>(), row.level = f[6].as<int32_t>();
        row.frames = (uint32_t)f[7].as<int64_t>(), row.arrived = f[8].as<int64_t>();
        row.verified = f[9].as<int64_t>(), row.hidden = f[10].as<int64_t>() != 0;
        return row;
    }
    std::optional<RunRow> run_where(const char *text, const std::string &key) {
        // The return type is spelled out because nullopt and a RunRow would otherwise deduce
        // different types.
        return guarded([&]() -> std::optional<RunRow> {
            pqxx::read_transaction t(conn());
            const pqxx::result r = t.exec_params(text, key);
            if (r.empty())
                return std::nullopt;
            return run_of(r[0]);
        });
    }
    std::optional<PlayerRow> player_where(const char *text, const std::string &key) {
        return guarded([&]() -> std::optional<PlayerRow> {
            pqxx::read_transaction t(conn());
            const pqxx::result r = t.exec_params(text, key);
            if (r.empty())
                return std::nullopt;
            return PlayerRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<int64_t>() != 0};
        });
    }

    // This thread's connection, opened on first use and again after it broke.
    pqxx::connection &conn() {
        struct Held {
            int owner = 0;
            std::unique_ptr<pqxx::connection> c;
        };
        // One slot per thread, shared by all PostgresStore objects. If store 2 is used on a thread
        // that last served store 1, the owner differs and the connection is replaced. Ids are not
        // reused, while a new store could get a destroyed one's address.
        thread_local Held held;
        // The call during which a connection breaks still throws; the next one on this thread
        // reconnects.
        if (held.owner != id_ || !held.c || !held.c->is_open()) {
            // Dropped first, so if connecting throws, the slot is empty and the next call tries
            // again.
            held.c.reset();
            held.c = std::make_unique<pqxx::connection>(url_);
            held.owner = id_;
        }
        return *held.c;
    }

    // A player's ban or a run's hiding: one row's flag set, true when that row exists.
    bool set_flag(const char *statement, const std::string &id, bool on) {
        return guarded([&] {
            pqxx::work t(conn());
            const pqxx::result r = t.exec_params(statement, id, int64_t{on});
            t.commit();
            return r.affected_rows() == 1;
        });
    }

    std::string url_;
    int id_;
    static std::atomic<int> instances_;
};

std::atomic<int> PostgresStore::instances_{0};

} // namespace

std::unique_ptr<Store> open_postgres_store(const std::string &url) { return std::make_unique<PostgresStore>(url); }
