// Concurrency and faults: two servers on one PostgreSQL verify each of many runs once; servers
// killed with SIGKILL mid-submission and mid-verification lose no accepted run and count none
// twice; the boards always equal a recomputation from the runs.
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include "server/store.h"
#include "tests/server/ranking_fixture.h"
#include "tests/support/made_battle.h"

namespace {

using FaultTest = StoreTest;

// The encoded battles of n consecutive seeds from first on. The tests use ranges far apart,
// starting at 10000 and 20000.
std::vector<std::string> battles(uint64_t first, size_t n) {
    std::vector<std::string> out;
    for (uint64_t s = first; s < first + n; ++s) {
        const std::vector<uint8_t> b = made_battle_bytes(s);
        out.emplace_back(b.begin(), b.end());
    }
    return out;
}

// Joins n players named P1000, P1001 and so on: distinct names that fit the server's rule of 3 to
// 12 characters.
std::vector<Joined> players(httplib::Client &c, int n) {
    std::vector<Joined> out;
    for (int i = 0; i < n; ++i)
        out.push_back(join(c, "P" + std::to_string(1000 + i)));
    return out;
}

// Sends every battle from `clients` threads, round robin over the players; the ids accepted.
std::vector<std::string> send_all(const std::vector<int> &ports, const std::vector<std::string> &sends,
                                  const std::vector<Joined> &who, int clients, std::atomic<bool> *stop = nullptr) {
    std::mutex mu;
    std::vector<std::string> accepted;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // t is copied because the loop changes it while threads start; the rest is shared by
        // reference and outlives the threads, which are joined before the return. Thread t keeps
        // to one port, so 16 clients on two servers make eight for each.
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", ports[t % ports.size()]);
            c.set_read_timeout(20, 0);
            // The atomic counter hands each index to one thread, so no battle is sent twice. An
            // index drawn after stop is set is dropped unsent.
            for (size_t i; (i = next++) < sends.size() && !(stop && *stop);) {
                const Answer a =
                    call(c, "POST", "/api/v1/runs", sends[i], who[i % who.size()].token, "application/octet-stream");
                // A send cut off by a kill is not listed, though the server may have stored its
                // run. The later check therefore asks that accepted runs are in the store, not
                // that the store holds nothing more.
                if (a.status == 202) {
                    std::lock_guard<std::mutex> hold(mu);
                    accepted.push_back(a.body["id"]);
                }
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    return accepted;
}

// The boards recomputed from the runs: each shown player's best verified run, best first.
std::vector<std::string> recomputed(const std::vector<RunRow> &runs) {
    std::map<std::string, const RunRow *> best;
    for (const RunRow &r : runs) {
        if (r.status != "verified" || r.hidden)
            continue;
        // A player's first run finds a null pointer in the new map slot and takes it. After that a
        // higher score wins, then the earlier arrival, then the smaller id: of two runs with 50
        // points, the one that arrived first stays.
        const RunRow *&b = best[r.player_id];
        if (!b || r.score > b->score ||
            (r.score == b->score && (r.arrived < b->arrived || (r.arrived == b->arrived && r.id < b->id))))
            b = &r;
    }
    std::vector<const RunRow *> rows;
    for (const auto &[player, r] : best)
        rows.push_back(r);
    // The same three steps rank the players against each other. Ids differ, so there is exactly
    // one right order and the lists can be compared element by element.
    std::sort(rows.begin(), rows.end(), [](const RunRow *x, const RunRow *y) {
        return x->score != y->score       ? x->score > y->score
               : x->arrived != y->arrived ? x->arrived < y->arrived
                                          : x->id < y->id;
    });
    std::vector<std::string> ids;
    for (const RunRow *r : rows)
        ids.push_back(r->id);
    return ids;
}

std::vector<std::string> board_runs(httplib::Client &c, const char *board) {
    std::vector<std::string> ids;
    for (const json &row : whole_board(c, board))
        ids.push_back(row["run"]);
    return ids;
}

// Every run settled, each accepted one among them; the boards equal the recomputation.
void expect_all_settled_and_boards_true(Store &store, httplib::Client &c, const std::vector<std::string> &accepted) {
    std::vector<RunRow> runs;
    // Waits up to 1500 times 20 ms, about 30 seconds of sleep, for the queue to drain. If that is
    // not enough, the checks below name the runs still queued.
    for (int i = 0; i < 1500; ++i) {
        runs = store.all_runs();
        if (std::none_of(runs.begin(), runs.end(), [](const RunRow &r) { return r.status == "queued"; }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::set<std::string> have;
    for (const RunRow &r : runs) {
        EXPECT_NE(r.status, "queued") << r.id;
        // The battles sent are unaltered, so a refusal is as much a failure as a lost run.
        EXPECT_EQ(r.status, "verified") << r.id << ": " << r.reason;
        have.insert(r.id);
    }
    for (const std::string &id : accepted)
        EXPECT_EQ(have.count(id), 1u) << "accepted run " << id << " was lost";
    const std::vector<std::string> want = recomputed(runs);
    // Two empty lists would be equal and prove nothing.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(board_runs(c, "all"), want);
    EXPECT_EQ(board_runs(c, "day"), want); // all arrived on the test clock's one day
}

// Adds up the values of the lines that start with name, so series that differ in their labels are
// summed. The newline in the search passes over comment lines, where the name stands further in.
// For "name 12" the number is read from after the first space.
uint64_t counter(httplib::Client &c, const std::string &name) {
    const std::string m = call(c, "GET", "/metrics").raw;
    uint64_t total = 0;
    for (size_t at = m.find("\n" + name); at != std::string::npos; at = m.find("\n" + name, at + 1))
        total += std::stoull(m.substr(m.find(' ', at + 1) + 1));
    return total;
}

} // namespace

TEST_P(FaultTest, TwoServersVerifyEachRunOnce) {
    if (GetParam() != "postgresql")
        GTEST_SKIP() << "one SQLite file is one process's";
    const std::vector<std::string> sends = battles(10000, 1000);
    RankingProcess a, b;
    const std::vector<std::string> open = {
        "--rate-token", "0", "--rate-address", "0", "--board-fresh-ms", "0", "--poll-ms", "20"};
    ASSERT_TRUE(a.start(db_, open, scratch_.path()));
    ASSERT_TRUE(b.start(db_, open, scratch_.path()));
    httplib::Client ca = a.client(), cb = b.client();
    // The players join through one server and their tokens are then used on both, which works
    // because the two share a database.
    const std::vector<Joined> who = players(ca, 40);
    const std::vector<std::string> accepted = send_all({a.port(), b.port()}, sends, who, 16);
    EXPECT_EQ(accepted.size(), sends.size());
    std::unique_ptr<Store> store = open_store(db_);
    expect_all_settled_and_boards_true(*store, cb, accepted);
    // Between them the two verified every run, and none twice.
    const uint64_t judged = counter(ca, "talven_runs_verified_total") + counter(cb, "talven_runs_verified_total") +
                            counter(ca, "talven_runs_refused_total") + counter(cb, "talven_runs_refused_total");
    EXPECT_EQ(judged, accepted.size());
    EXPECT_EQ(a.stop(SIGTERM), 0);
    EXPECT_EQ(b.stop(SIGTERM), 0);
}

TEST_P(FaultTest, KilledServersLoseNoAcceptedRunAndCountNoneTwice) {
    const std::vector<std::string> sends = battles(20000, 600);
    const std::vector<std::string> open = {
        "--rate-token", "0", "--rate-address", "0", "--board-fresh-ms", "0", "--poll-ms", "20"};
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, open, scratch_.path()));
    httplib::Client c = server.client();
    const std::vector<Joined> who = players(c, 25);
    std::mt19937 rng(20261225); // the same kill times on every run
    std::vector<std::string> accepted;
    // 600 battles in 8 rounds give 75 a round with nothing left over.
    const size_t rounds = 8, per_round = sends.size() / rounds;
    for (size_t round = 0; round < rounds; ++round) {
        if (!server.running()) {
            ASSERT_TRUE(server.start(db_, open, scratch_.path()));
        }
        const std::vector<std::string> part(sends.begin() + round * per_round, sends.begin() + (round + 1) * per_round);
        std::atomic<bool> stop{false};
        // Read before the killer starts, because that thread then works on the server object while
        // the senders run.
        const int port = server.port();
        // Kills the server 20 to 169 ms into the round, then tells the senders to give up on the
        // rest. The expected code is 128 plus the signal number, 137 for SIGKILL.
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 150));
            EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
            stop = true;
        });
        const std::vector<std::string> got = send_all({port}, part, who, 6, &stop);
        // Joined before the next round, which asks the server whether it is running and reuses the
        // random generator the thread drew from.
        killer.join();
        accepted.insert(accepted.end(), got.begin(), got.end());
    }
    // The last round ended in a kill too, so this start has to finish the runs left queued or half
    // verified.
    ASSERT_TRUE(server.start(db_, open, scratch_.path()));
    httplib::Client after = server.client();
    std::unique_ptr<Store> store = open_store(db_);
    expect_all_settled_and_boards_true(*store, after, accepted);
    EXPECT_FALSE(accepted.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, FaultTest, ::testing::Values("sqlite", "postgresql"), store_name);
