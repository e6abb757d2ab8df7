// The embedded store: one SQLite file in WAL mode, a connection per thread, writes that wait their turn.
#include <atomic>
#include <chrono>
#include <mutex>
#include <sqlite3.h>
#include "server/queries.h"
#include "server/schema.h"
#include "server/store.h"

namespace {

// A value to bind: a number, text, or bytes.
struct Arg {
    // Tells which one of i, s and b holds the value.
    enum { INT, TEXT, BYTES } kind;
    int64_t i = 0;
    std::string s;
    // Points at the caller's vector, which must live until the Statement constructor has bound it.
    const std::vector<uint8_t> *b = nullptr;
    // The constructors are implicit, so a braced list like {id, now} can mix types.
    Arg(int64_t v) : kind(INT), i(v) {}
    Arg(const std::string &v) : kind(TEXT), s(v) {}
    Arg(const char *v) : kind(TEXT), s(v) {}
    Arg(const std::vector<uint8_t> &v) : kind(BYTES), b(&v) {}
};

// Owns one prepared statement. Columns count from 0 and may be read only after step() has returned
// true; the readers copy, because SQLite's pointers die at the next step.
class Statement {
public:
    Statement(sqlite3 *db, const char *text, std::initializer_list<Arg> args) : db_(db) {
        if (sqlite3_prepare_v2(db, text, -1, &st_, nullptr) != SQLITE_OK)
            fail("cannot prepare a statement");
        int k = 1;
        for (const Arg &a : args) {
            // $k wherever it stands in the text.
            const int n = sqlite3_bind_parameter_index(st_, ("$" + std::to_string(k++)).c_str());
            // Too many values throw here; a parameter given no value stays NULL.
            if (n == 0)
                fail("a value for no parameter");
            int rc = SQLITE_OK;
            // SQLITE_TRANSIENT makes SQLite copy text and bytes at once, since the Arg list is
            // gone before the first step().
            if (a.kind == Arg::INT)
                rc = sqlite3_bind_int64(st_, n, a.i);
            else if (a.kind == Arg::TEXT)
                rc = sqlite3_bind_text(st_, n, a.s.data(), (int)a.s.size(), SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_blob(st_, n, a.b->data(), (int)a.b->size(), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK)
                fail("cannot bind a value");
        }
    }
    ~Statement() { sqlite3_finalize(st_); }
    // True with a row to read, false when done.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        // This includes SQLITE_BUSY, when another connection held the lock for longer than the
        // busy timeout.
        if (rc != SQLITE_DONE)
            fail("a statement failed");
        return false;
    }
    // A NULL column reads as 0 here, and as an empty string or vector in the two readers below.
    int64_t integer(int col) { return sqlite3_column_int64(st_, col); }
    std::string text(int col) {
        const unsigned char *t = sqlite3_column_text(st_, col);
        // The length is asked after the text, so it counts the bytes of the converted text, and a
        // zero byte inside does not cut it short.
        return t ? std::string(reinterpret_cast<const char *>(t), sqlite3_column_bytes(st_, col)) : std::string();
    }
    std::vector<uint8_t> bytes(int col) {
        const uint8_t *p = static_cast<const uint8_t *>(sqlite3_column_blob(st_, col));
        return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(st_, col)) : std::vector<uint8_t>();
    }
    // Reads the error text at once, before another call on the connection replaces it.
    [[noreturn]] void fail(const char *what) {
        throw StoreError(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
};

// Runs each statement in a text separated by semicolons, which a prepared Statement would not: it
// takes just the first.
void exec(sqlite3 *db, const char *text) {
    char *message = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free, as SQLite allocated the message and sqlite3_free releases it.
        const std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("sqlite: " + why);
    }
}

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Rolls back unless committed.
struct Transaction {
    sqlite3 *db;
    bool done = false;
    // IMMEDIATE takes the write lock at the start, so what is read inside still holds when the
    // write follows. If BEGIN throws, the destructor does not run and nothing is rolled back.
    explicit Transaction(sqlite3 *d) : db(d) { exec(db, "BEGIN IMMEDIATE"); }
    void commit() {
        exec(db, "COMMIT");
        // Reached only when COMMIT succeeded; a failed one leaves the destructor to roll back.
        done = true;
    }
    // Ignores the result, because throwing from a destructor during another exception would end
    // the program.
    ~Transaction() {
        if (!done)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

class SqliteStore : public Store {
public:
    // Opens this thread's connection now, so a bad path fails at construction. Ids start at 1,
    // which a new thread's owner of 0 cannot match.
    explicit SqliteStore(const std::string &path) : path_(path), id_(++instances_) { db(); }
    ~SqliteStore() override = default;

    int migrate() override {
        sqlite3 *d = db();
        exec(d, SCHEMA_TABLE_SQL);
        int version = 0;
        for (size_t i = 0; i < MIGRATION_COUNT; i++) {
            // One transaction per migration: if the third fails, the first two stay and the next
            // call resumes at the third. The check sits inside the write lock, so two processes
            // cannot both find a version absent.
            Transaction t(d);
            Statement have(d, "SELECT COUNT(*) FROM schema_migrations WHERE version = $1", {MIGRATIONS[i].version});
            // COUNT gives one row even for an empty table, so the result needs no test.
            have.step();
            if (have.integer(0) == 0) {
                // The change and its note commit together, so a version is never recorded without
                // its tables.
                exec(d, MIGRATIONS[i].sql);
                Statement note(d,
                               "INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)",
                               {MIGRATIONS[i].version, now_us()});
                note.step();
            }
            t.commit();
            version = MIGRATIONS[i].version;
        }
        return version;
    }

    bool add_player(const std::string &id, const std::string &name, const std::string &token_hash,
                    int64_t now) override {
        sqlite3 *d = db();
        Statement s(d, sql::kAddPlayer, {id, name, token_hash, now});
        s.step();
        // The count belongs to this connection, so writes by other threads do not disturb it.
        return sqlite3_changes(d) == 1;
    }
    std::optional<PlayerRow> player(const std::string &id) override { return player_where(sql::kPlayer, id); }
    std::optional<PlayerRow> player_by_token(const std::string &hash) override {
        return player_where(sql::kPlayerByToken, hash);
    }
    // Gives 1 when renamed, 0 when no row was updated, -1 when the name is taken. The write lock
    // covers both check and update, so nobody can take the name in between; the early return rolls
    // back.
    int rename_player(const std::string &id, const std::string &name) override {
        sqlite3 *d = db();
        Transaction t(d);
        Statement taken(d, sql::kNameTaken, {name, id});
        if (taken.step())
            return -1;
        Statement s(d, sql::kRename, {id, name});
        s.step();
        const int changed = sqlite3_changes(d);
        t.commit();
        return changed == 1 ? 1 : 0;
    }
    bool set_banned(const std::string &id, bool banned) override { return set_flag(sql::kBan, id, banned); }

    bool add_run(const NewRun &r) override {
        sqlite3 *d = db();
        Statement s(
            d,
            sql::kAddRun,
            {r.id, r.player_id, r.battle, r.replay, int64_t{r.score}, int64_t{r.level}, int64_t{r.frames}, r.arrived});
        s.step();
        return sqlite3_changes(d) == 1;
    }
    int64_t queued_count() override {
        Statement s(db(), sql::kQueued, {});
        s.step();
        return s.integer(0);
    }
    std::optional<RunRow> run(const std::string &id) override { return run_where(sql::kRun, id); }
    std::optional<RunRow> run_of_battle(const std::string &battle) override {
        return run_where(sql::kRunOfBattle, battle);
    }
    std::vector<RunRow> all_runs() override {
        Statement s(db(), sql::kAllRuns, {});
        std::vector<RunRow> rows;
        while (s.step())
            rows.push_back(run_of(s));
        return rows;
    }
    bool run_replay(const std::string &id, std::vector<uint8_t> *replay) override {
        Statement s(db(), sql::kRunReplay, {id});
        if (!s.step())
            return false;
        *replay = s.bytes(0);
        return true;
    }
    bool set_hidden(const std::string &id, bool hidden) override { return set_flag(sql::kHide, id, hidden); }

    std::vector<BoardRow> board(int64_t from, int64_t to) override {
        Statement s(db(), sql::kBoard, {from, to});
        std::vector<BoardRow> rows;
        while (s.step())
            rows.push_back(
                BoardRow{s.text(0), s.text(1), s.text(2), (uint32_t)s.integer(3), (int32_t)s.integer(4), s.integer(5)});
        return rows;
    }

    // One process uses a SQLite file, so the oldest queued run is this worker's; its verdict is
    // written only while it is still queued, so a run is never counted twice.
    bool verify_next(const std::function<VerifyOutcome(const QueuedRun &)> &verify) override {
        sqlite3 *d = db();
        // Filled inside the block so that the SELECT is finalized before the battle plays. Left
        // open, it would keep a read snapshot for that whole time.
        QueuedRun q;
        {
            Statement s(d, sql::kNextQueued, {});
            if (!s.step())
                return false;
            q.id = s.text(0);
            q.replay = s.bytes(1);
        }
        // No transaction is open here, so other threads can go on adding runs. If verify throws,
        // nothing is written and the run stays queued.
        const VerifyOutcome o = verify(q);
        Statement s(d,
                    sql::kFinish,
                    {q.id, o.verified ? "verified" : "refused", o.reason, int64_t{o.score}, int64_t{o.level}, o.when});
        s.step();
        // True says that a run was judged, not that its row changed.
        return true;
    }

private:
    // The queries are shared with the PostgreSQL store, so a change to the column order must be
    // made in both run_of functions.
    static RunRow run_of(Statement &s) {
        RunRow r;
        r.id = s.text(0), r.player_id = s.text(1), r.player_name = s.text(2), r.status = s.text(3);
        r.reason = s.text(4);
        r.score = (uint32_t)s.integer(5), r.level = (int32_t)s.integer(6), r.frames = (uint32_t)s.integer(7);
        r.arrived = s.integer(8), r.verified = s.integer(9), r.hidden = s.integer(10) != 0;
        return r;
    }
    std::optional<RunRow> run_where(const char *text, const std::string &key) {
        Statement s(db(), text, {key});
        if (!s.step())
            return std::nullopt;
        return run_of(s);
    }
    std::optional<PlayerRow> player_where(const char *text, const std::string &key) {
        Statement s(db(), text, {key});
        if (!s.step())
            return std::nullopt;
        return PlayerRow{s.text(0), s.text(1), s.integer(2) != 0};
    }

    // This thread's connection, opened on first use.
    sqlite3 *db() {
        struct Held {
            int owner = 0;
            sqlite3 *db = nullptr;
            // Closes the connection when its thread ends; closing a null handle does nothing.
            ~Held() { sqlite3_close(db); }
        };
        // One slot per thread for all SqliteStore objects; the owner id shows whether the open
        // file belongs to this one.
        thread_local Held held;
        if (held.owner == id_ && held.db)
            return held.db;
        sqlite3_close(held.db);
        held.db = nullptr;
        // NOMUTEX drops SQLite's own locking of the connection, which is right only while one
        // thread uses it.
        if (sqlite3_open_v2(
                path_.c_str(), &held.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            // A failed open usually still leaves a handle, which carries the message and must be
            // closed after reading it.
            const std::string why = held.db ? sqlite3_errmsg(held.db) : "out of memory";
            sqlite3_close(held.db);
            held.db = nullptr;
            throw StoreError("sqlite: cannot open " + path_ + ": " + why);
        }
        held.owner = id_;
        // A statement that meets a lock waits up to 10000 ms before failing.
        sqlite3_busy_timeout(held.db, 10000);
        // WAL: readers never wait for the writer; FULL: a commit is on the disk before it returns.
        exec(held.db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
        return held.db;
    }

    // A player's ban or a run's hiding: one row's flag set, true when that row exists.
    bool set_flag(const char *statement, const std::string &id, bool on) {
        sqlite3 *d = db();
        Statement s(d, statement, {id, int64_t{on}});
        s.step();
        return sqlite3_changes(d) == 1;
    }

    std::string path_;
    int id_;
    static std::atomic<int> instances_;
};

std::atomic<int> SqliteStore::instances_{0};

} // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string &path) { return std::make_unique<SqliteStore>(path); }

std::unique_ptr<Store> open_store(const std::string &url) {
    // rfind from position 0 tests the prefix only. "sqlite:a.db" gives "a.db", while "sqlite:"
    // alone, 7 characters, falls through to the error.
    if (url.rfind("sqlite:", 0) == 0 && url.size() > 7)
        return open_sqlite_store(url.substr(7));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return open_postgres_store(url);
    throw StoreError("--db takes sqlite:PATH or postgresql://..., not '" + url + "'");
}
