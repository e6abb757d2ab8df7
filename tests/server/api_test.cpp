// The ranking's API on both stores: joining and names, runs verified or refused, the boards, the
// replays served back, the admin commands, the pages, health and metrics.
#include <fstream>
#include <map>
#include <sys/wait.h>
#include "tests/server/ranking_fixture.h"
#include "tests/support/made_battle.h"

namespace {

using ApiTest = StoreTest;

// Builds the string from iterators, so zero bytes inside the encoded replay are kept; call() takes
// its request bodies as strings.
std::string bytes_of(const Replay &r) {
    const std::vector<uint8_t> b = replay_encode(r);
    return std::string(b.begin(), b.end());
}

Answer submit(httplib::Client &c, const std::string &bytes, const std::string &token) {
    return call(c, "POST", "/api/v1/runs", bytes, token, "application/octet-stream");
}

// Runs the server binary's admin mode through the shell and returns its exit code, with stdout and
// stderr together in *out. The command is pasted in as it stands, so a caller can pass several
// words and must quote an argument that holds a space; db sits in single quotes and so must not
// contain one.
int admin(const std::string &db, const std::string &command, std::string *out) {
    const std::string cmd = "'" TALVEN_RANKING_BIN "' admin --db '" + db + "' " + command + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    out->clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out->append(buf, n);
    const int raw = pclose(p);
    // pclose gives a wait status, not an exit code: an exit with 1 is unpacked to 1 here. A
    // process ended by a signal gives -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST_P(ApiTest, NamesAreCheckedUniqueAndChangeableWithTheToken) {
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined ann = join(c, "ann-1.x");
    EXPECT_EQ(ann.name, "ANN-1.X");
    EXPECT_EQ(ann.token.size(), 64u);
    struct Case {
        json body;
        int status;
        const char *mentions;
    };
    // The first name differs from the joined one just in case and is still taken, since names are
    // compared after raising to capitals. AB has 2 letters and ABCDEFGHIJKLM 13, one past each end
    // of the range. A well-formed request with an unfit name gets 422, while a name that is a
    // number or a body that is no object gets 400. The ship's bytes and BOAT are separate literals
    // because a hex escape would otherwise take the B as a further digit.
    const Case cases[] = {
        {json{{"name", "Ann-1.X"}}, 409, "taken"},
        {json{{"name", "AB"}}, 422, "3 to 12"},
        {json{{"name", "ABCDEFGHIJKLM"}}, 422, "3 to 12"},
        {json{{"name", "'; DROP TABLE players; --"}}, 422, "only A-Z"},
        {json{{"name", "Robert\"); DELETE FROM runs"}}, 422, "only A-Z"},
        {json{{"name", "ÅSA"}}, 422, "only A-Z"},
        {json{{"name",
               "\xF0\x9F\x9A\xA2"
               "BOAT"}},
         422,
         "only A-Z"},
        {json{{"name", " ABC"}}, 422, "space"},
        {json{{"name", 12345}}, 400, "JSON"},
        {json::array({"ABC"}), 400, "JSON"},
    };
    for (const Case &k : cases) {
        const Answer a = call(c, "POST", "/api/v1/players", k.body.dump());
        EXPECT_EQ(a.status, k.status) << k.body.dump() << ": " << a.raw;
        // A missing "error" field reads as the empty string, in which no mention is found, so an
        // answer without a reason fails here too.
        EXPECT_NE(a.body.value("error", "").find(k.mentions), std::string::npos) << k.body.dump() << ": " << a.raw;
    }
    EXPECT_EQ(call(c, "POST", "/api/v1/players", "{not json").status, 400);
    // The tables survived every name, and a rename needs the player's own token.
    const Joined bob = join(c, "BOB");
    const std::string path = "/api/v1/players/" + ann.id;
    const std::string rename = json{{"name", "anna"}}.dump();
    // The four refusals go from no token, to a token of the right length that no player holds, to
    // another player's real token, to the right token with a name in use. The first two are 401
    // because nobody is identified; BOB is identified but may not touch ANN, hence 403. BOB has to
    // join before this for the last two to work.
    EXPECT_EQ(call(c, "PATCH", path, rename).status, 401);
    EXPECT_EQ(call(c, "PATCH", path, rename, std::string(64, 'a')).status, 401);
    EXPECT_EQ(call(c, "PATCH", path, rename, bob.token).status, 403);
    EXPECT_EQ(call(c, "PATCH", path, json{{"name", "bob"}}.dump(), ann.token).status, 409);
    const Answer renamed = call(c, "PATCH", path, rename, ann.token);
    ASSERT_EQ(renamed.status, 200) << renamed.raw;
    EXPECT_EQ(renamed.body, (json{{"id", ann.id}, {"name", "ANNA"}}));
    EXPECT_EQ(call(c, "POST", "/api/v1/players", json{{"name", "ANN-1.X"}}.dump()).status, 201); // free again
}

TEST_P(ApiTest, RunsAreVerifiedOrRefusedAndTheBoardsHoldEachPlayersBest) {
    RankingProcess server;
    // The boards are read straight after runs settle and after admin commands, so the server is
    // started with a board freshness of 0 ms.
    ASSERT_TRUE(server.start(db_, {"--board-fresh-ms", "0"}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined a = join(c, "ALPHA"), b = join(c, "BRAVO");
    // Battles of known scores, sorted so that each player's best is known.
    std::vector<Replay> battles;
    // Scores must be positive and distinct: with a tie, the order expected below would hang on the
    // tie-break instead of the score. The search stops at seed 199, and the assertion after it
    // catches a search that found too few.
    for (uint64_t seed = 1; battles.size() < 4 && seed < 200; ++seed) {
        Replay r = made_battle(seed);
        bool fresh = r.score > 0;
        for (const Replay &o : battles)
            fresh = fresh && o.score != r.score;
        if (fresh)
            battles.push_back(r);
    }
    ASSERT_EQ(battles.size(), 4u);
    std::sort(battles.begin(), battles.end(), [](const Replay &x, const Replay &y) { return x.score < y.score; });
    // Indexes follow the ascending sort, so 3 is the highest score. ALPHA's best is battle 2 and
    // BRAVO's is battle 3, which puts BRAVO first. Both send their weaker battle first, so a
    // better run has to replace one already there. When run 3 is hidden later, BRAVO falls back to
    // battle 1 and ALPHA leads with battle 2.
    const std::pair<const Joined *, size_t> sends[] = {{&a, 0}, {&a, 2}, {&b, 1}, {&b, 3}};
    // Keyed by the index into battles, so the checks below can go from a run id back to the score,
    // level and frames it should show.
    std::map<size_t, std::string> run_of;
    for (const auto &[who, i] : sends) {
        const Answer s = submit(c, bytes_of(battles[i]), who->token);
        ASSERT_EQ(s.status, 202) << s.raw;
        EXPECT_EQ(s.body["status"], "queued");
        run_of[i] = s.body["id"];
    }
    for (const auto &[i, id] : run_of) {
        const json run = settled(c, id);
        EXPECT_EQ(run["status"], "verified") << run.dump();
        EXPECT_EQ(run["score"], battles[i].score);
        EXPECT_EQ(run["level"], battles[i].level);
        EXPECT_EQ(run["frames"], battles[i].frames.size());
        // Eleven characters cover the date and the T; the time of day is left unchecked.
        EXPECT_EQ(run["submitted"].get<std::string>().substr(0, 11), "2026-03-14T");
        EXPECT_TRUE(run["verified"].is_string());
    }
    // Each player's best, best first, in every board of the day it arrived.
    for (const char *board : {"day", "week", "all"}) {
        // The test day is the Saturday of ISO week 11, so the three boards carry three different
        // period names while holding the same runs.
        const Answer got = call(c, "GET", std::string("/api/v1/boards/") + board);
        ASSERT_EQ(got.status, 200) << got.raw;
        EXPECT_EQ(got.body["period"],
                  board == std::string("day")    ? "2026-03-14"
                  : board == std::string("week") ? "2026-W11"
                                                 : "all");
        const json &rows = got.body["rows"];
        // Four runs were verified, but a board has one row for a player, so two rows are expected.
        ASSERT_EQ(rows.size(), 2u) << board;
        EXPECT_EQ(rows[0]["player"]["name"], "BRAVO");
        EXPECT_EQ(rows[0]["run"], run_of[3]);
        EXPECT_EQ(rows[0]["rank"], 1);
        EXPECT_EQ(rows[1]["player"]["id"], a.id);
        EXPECT_EQ(rows[1]["score"], battles[2].score);
        EXPECT_EQ(rows[1]["rank"], 2);
    }
    const json best = settled(c, run_of[3]), beaten = settled(c, run_of[1]);
    // A run's rank is its place on the board, not among runs: the best run of the leader is first
    // on the three boards, while BRAVO's beaten run is verified and yet has null for each of them.
    EXPECT_EQ(best["rank"], (json{{"day", 1}, {"week", 1}, {"all", 1}}));
    EXPECT_EQ(beaten["rank"], (json{{"day", nullptr}, {"week", nullptr}, {"all", nullptr}}));
    // ALPHA is second, so a page of one row starting at the top would show BRAVO; around= has to
    // move the page to the named player.
    const Answer around = call(c, "GET", "/api/v1/boards/all?around=" + a.id + "&limit=1");
    ASSERT_EQ(around.body["rows"].size(), 1u);
    EXPECT_EQ(around.body["rows"][0]["player"]["id"], a.id);
    // The rank belongs to the whole board, not to the page: the first row after skipping one still
    // says 2.
    EXPECT_EQ(call(c, "GET", "/api/v1/boards/all?offset=1&limit=5").body["rows"][0]["rank"], 2);
    // Limits of 0 and 101 lie outside the accepted range. The check takes any status from 400 up,
    // so it pins the refusal and not the exact code.
    for (const char *bad : {"/api/v1/boards/month",
                            "/api/v1/boards/all?limit=0",
                            "/api/v1/boards/all?limit=x",
                            "/api/v1/boards/all?offset=-1",
                            "/api/v1/boards/all?limit=101"})
        EXPECT_GE(call(c, "GET", bad).status, 400) << bad;

    // The replay comes back byte for byte; the same battle again is refused, whatever its time.
    const Answer back = call(c, "GET", "/api/v1/runs/" + run_of[0] + "/replay");
    EXPECT_EQ(back.raw, bytes_of(battles[0]));
    // The new time changes the encoded bytes, and BRAVO sends what ALPHA sent before, so neither a
    // comparison of bytes nor one within a single player's runs would find this duplicate.
    Replay later = battles[0];
    later.recorded_at += 86400;
    EXPECT_EQ(submit(c, bytes_of(later), b.token).status, 409);
    // A raised score is queued, then refused with the verifier's reason and kept off the boards.
    Replay raised = made_battle(500);
    raised.score += 7;
    const Answer r = submit(c, bytes_of(raised), a.token);
    ASSERT_EQ(r.status, 202) << r.raw;
    const json refused = settled(c, r.body["id"]);
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_NE(refused["reason"].get<std::string>().find("did not end as recorded"), std::string::npos);
    // A refused run has null in place of the whole rank object, unlike the beaten run above, whose
    // object holds three nulls.
    EXPECT_TRUE(refused["rank"].is_null());
    EXPECT_EQ(whole_board(c, "all").size(), 2u);
    EXPECT_EQ(call(c, "GET", "/api/v1/runs/nosuchrun").status, 404);

    // The operator hides a run, bans and renames a player: the boards follow.
    std::string said;
    // The admin command is a separate process working on the same database while the server runs,
    // so these checks also show that its changes reach the boards without a restart.
    EXPECT_EQ(admin(db_, "hide-run " + run_of[3], &said), 0) << said;
    std::vector<json> all = whole_board(c, "all");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["run"], run_of[2]);
    EXPECT_EQ(all[1]["run"], run_of[1]); // BRAVO's other run is its best now
    EXPECT_EQ(call(c, "GET", "/api/v1/runs/" + run_of[3]).status, 404);
    // The inner quotes keep the name one shell argument. An operator's rename is raised to
    // capitals like a player's, and a space inside a name is accepted where a leading one was not.
    EXPECT_EQ(admin(db_, "rename-player " + a.id + " 'ace 1'", &said), 0) << said;
    EXPECT_EQ(whole_board(c, "all")[0]["player"]["name"], "ACE 1");
    EXPECT_EQ(admin(db_, "ban-player " + a.id, &said), 0) << said;
    all = whole_board(c, "all");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["player"]["id"], b.id);
    // A banned player's token is still recognised, hence 403 and not 401. The battle is a fresh
    // one, so the answer cannot be the 409 for a repeat.
    EXPECT_EQ(submit(c, bytes_of(made_battle(600)), a.token).status, 403);
    // Hiding keeps the run in the database: the operator still sees it, marked, though the API
    // answers 404 for it. The space after the id makes the search match the end of the id as well.
    EXPECT_EQ(admin(db_, "list-runs", &said), 0);
    EXPECT_NE(said.find(run_of[3] + " "), std::string::npos) << said;
    EXPECT_NE(said.find("(hidden)"), std::string::npos) << said;
    EXPECT_EQ(admin(db_, "ban-player nosuchplayer", &said), 1);
    EXPECT_EQ(admin(db_, "frobnicate", &said), 1);
}

// A battle sent again, by its sender (an answer the network lost) or by anyone else, is answered
// with the earlier run, which the client then follows; a hidden run is not named.
TEST_P(ApiTest, ABattleSentAgainIsAnsweredWithTheEarlierRun) {
    const std::string kSentAlready = "this battle was sent already";
    Replay battle = made_battle(11);
    Replay raised = made_battle(12);
    raised.score += 3;
    Replay later = battle;
    later.recorded_at += 3600;
    // The pointer picks the bytes to send and is also the key into the expected answers, so the
    // three replays must stay in place for the whole test.
    struct Resend {
        const char *name;
        const Replay *replay;
        bool by_ann; // else by BEN
    };
    // ANN sends the battle first, BEN the raised one.
    const Resend resends[] = {
        {"the same bytes by its sender", &battle, true},
        {"another header time by its sender", &later, true},
        {"the same bytes by another player", &battle, false},
        {"another header time by another player", &later, false},
        {"a raised score by its sender", &raised, false},
        {"a raised score by another player", &raised, true},
    };
    // Sends the six repeats and compares whole bodies, so an extra or missing field fails too. The
    // client and the expected answers are parameters because the same six are sent again after the
    // restart, when the statuses have changed.
    const auto resend_all =
        [&](httplib::Client &c, const Joined &ann, const Joined &ben, const std::map<const Replay *, json> &expected) {
            for (const Resend &k : resends) {
                const Answer a = submit(c, bytes_of(*k.replay), k.by_ann ? ann.token : ben.token);
                EXPECT_EQ(a.status, 409) << k.name << ": " << a.raw;
                EXPECT_EQ(a.body, expected.at(k.replay)) << k.name;
            }
        };
    // Without a worker the earlier run is still queued.
    RankingProcess server;
    // With a token rate of 0 the two players can send again and again without a 429 taking the
    // place of the expected 409.
    ASSERT_TRUE(server.start(db_, {"--no-worker", "--rate-token", "0"}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined ann = join(c, "ANN"), ben = join(c, "BEN");
    const Answer first = submit(c, bytes_of(battle), ann.token);
    ASSERT_EQ(first.status, 202) << first.raw;
    const std::string id = first.body["id"];
    const Answer bad = submit(c, bytes_of(raised), ben.token);
    ASSERT_EQ(bad.status, 202) << bad.raw;
    const std::string bad_id = bad.body["id"];
    // The battle with the later header time maps to the same run id as the original, since both
    // are one battle; the raised one has a run of its own.
    std::map<const Replay *, json> expected = {
        {&battle, json{{"error", kSentAlready}, {"id", id}, {"status", "queued"}}},
        {&later, json{{"error", kSentAlready}, {"id", id}, {"status", "queued"}}},
        {&raised, json{{"error", kSentAlready}, {"id", bad_id}, {"status", "queued"}}},
    };
    resend_all(c, ann, ben, expected);
    EXPECT_EQ(server.stop(SIGTERM), 0);

    // Once verified or refused, the answer says so, and the run it names is the one to follow.
    ASSERT_TRUE(server.start(db_, {"--rate-token", "0"}, scratch_.path()));
    httplib::Client again = server.client();
    EXPECT_EQ(settled(again, id)["status"], "verified");
    EXPECT_EQ(settled(again, bad_id)["status"], "refused");
    // Just the status changes. The ids must survive the restart, as must the players' tokens,
    // which are used again without a new join.
    expected[&battle]["status"] = expected[&later]["status"] = "verified";
    expected[&raised]["status"] = "refused";
    resend_all(again, ann, ben, expected);
    const Answer followed = call(again, "GET", "/api/v1/runs/" + id);
    ASSERT_EQ(followed.status, 200) << followed.raw;
    // BEN sent the same battle too, but the run stays with ANN, who sent it first. She ranks first
    // because the other run was refused.
    EXPECT_EQ(followed.body["player"]["id"], ann.id);
    EXPECT_EQ(followed.body["rank"], (json{{"day", 1}, {"week", 1}, {"all", 1}}));

    // A hidden run answers 404 to everyone, so a second send of it learns nothing of it either.
    std::string said;
    ASSERT_EQ(admin(db_, "hide-run " + id, &said), 0) << said;
    for (const Joined *who : {&ann, &ben}) {
        const Answer a = submit(again, bytes_of(battle), who->token);
        EXPECT_EQ(a.status, 409) << a.raw;
        EXPECT_EQ(a.body, (json{{"error", kSentAlready}})) << who->name;
    }
}

TEST_P(ApiTest, BadSubmissionsAreRefusedWithTheirReasons) {
    RankingProcess server;
    // The cap is lowered to 65536 bytes so that the 70000-byte body below is over it.
    ASSERT_TRUE(server.start(db_, {"--max-replay-bytes", "65536", "--rate-token", "0"}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined p = join(c, "PLAYER");
    const std::string good = bytes_of(made_battle(3));
    Replay seven = made_battle(3);
    seven.start.guide = 7;
    const std::string guide7 = bytes_of(seven);
    // A fixed seed gives the same 3000 bytes in every run. The top byte of the state is taken
    // because the low bits of such a generator repeat after short cycles; the unsigned overflow is
    // well defined.
    std::string random(3000, '\0');
    uint32_t z = 12345;
    for (char &ch : random)
        ch = static_cast<char>((z = z * 1103515245 + 12345) >> 24);
    struct Case {
        const char *name;
        std::string body, token;
        int status;
        const char *mentions;
    };
    // The two token cases carry a good replay, so the token alone is at fault. After that the
    // token is right and the body is wrong: 400 for nothing sent, 422 for bytes that cannot be
    // accepted as a replay, 413 for size.
    const Case cases[] = {
        {"no token", good, "", 401, "token is needed"},
        {"a wrong token", good, std::string(64, 'f'), 401, "belongs to no player"},
        {"an empty body", "", p.token, 400, "replay file's bytes"},
        {"random bytes", random, p.token, 422, "not a replay"},
        {"cut short", good.substr(0, good.size() / 2), p.token, 422, "damaged"},
        {"a header value out of range", guide7, p.token, 422, "impossible: guide 7"},
        {"over the cap", std::string(70000, 'x'), p.token, 413, "too large"},
    };
    for (const Case &k : cases) {
        const Answer a = submit(c, k.body, k.token);
        EXPECT_EQ(a.status, k.status) << k.name << ": " << a.raw;
        EXPECT_NE(a.body.value("error", "").find(k.mentions), std::string::npos) << k.name << ": " << a.raw;
    }
    // Every file of the replay fuzz corpus is answered, and none queues a run that could count.
    for (const auto &e : std::filesystem::directory_iterator(TALVEN_REPLAY_CORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const Answer a = submit(c, bytes, p.token);
        // A corpus file may be readable enough to be queued, or repeat a battle from another file,
        // so 202 and 409 are fine here. What matters is that a queued one does not settle as
        // verified.
        EXPECT_TRUE(a.status == 202 || a.status == 409 || a.status == 422 || a.status == 400) << e.path();
        if (a.status == 202) {
            EXPECT_NE(settled(c, a.body["id"])["status"], "verified") << e.path();
        }
    }
    // This replay went out twice above, without a token and with a wrong one. Had either send been
    // stored, the answer would now be 409.
    EXPECT_EQ(submit(c, good, p.token).status, 202);
    EXPECT_EQ(call(c, "GET", "/healthz").raw, "ok\n");
}

TEST_P(ApiTest, HealthMetricsPagesAndTheSite) {
    const std::string site = scratch_.path() + "/site";
    std::filesystem::create_directories(site + "/sub");
    std::ofstream(site + "/index.html") << "<p>the player</p>";
    std::ofstream(site + "/sub/a.js") << "let a;";
    // The file exists just outside the site directory, so a path that climbed out of it or
    // followed the link would find something to serve; the 404s below are then true refusals.
    std::ofstream(scratch_.path() + "/secret.txt") << "not served";
    std::filesystem::create_symlink(scratch_.path() + "/secret.txt", site + "/link.txt");
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {"--site", site}, scratch_.path()));
    httplib::Client c = server.client();
    EXPECT_EQ(call(c, "GET", "/healthz").raw, "ok\n");
    EXPECT_EQ(call(c, "GET", "/").raw, "<p>the player</p>");
    EXPECT_EQ(call(c, "GET", "/sub/a.js").raw, "let a;");
    for (const char *hidden : {"/link.txt", "/../secret.txt", "/sub/../../secret.txt", "/nothing.html"})
        EXPECT_EQ(call(c, "GET", hidden).status, 404) << hidden;
    // Every file of the ranking pages at /ranking/, the page itself at /ranking.
    for (const auto &e : std::filesystem::directory_iterator(TALVEN_PAGES_DIR)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(call(c, "GET", "/ranking/" + e.path().filename().string()).raw, bytes) << e.path();
        if (e.path().filename() == "index.html") {
            EXPECT_EQ(call(c, "GET", "/ranking").raw, bytes);
        }
    }
    EXPECT_EQ(call(c, "GET", "/ranking/none.js").status, 404);
    const Joined p = join(c, "METRIC");
    ASSERT_EQ(submit(c, bytes_of(made_battle(9)), p.token).status, 202);
    const std::string m = call(c, "GET", "/metrics").raw;
    // One player joined, so the count of 201 is 1. The four hidden paths give the site's four
    // 404s, and /ranking/none.js is not counted among them. The queue depth is matched without its
    // value, because the worker may or may not have taken the run yet.
    for (const char *line : {"talven_http_requests_total{route=\"/api/v1/players\",status=\"201\"} 1",
                             "talven_http_requests_total{route=\"site\",status=\"404\"} 4",
                             "talven_runs_submitted_total 1",
                             "talven_queue_depth "})
        EXPECT_NE(m.find(line), std::string::npos) << line << " in\n" << m;
    EXPECT_EQ(m.find(p.token), std::string::npos);
    // The server is stopped before its log is read, so that the log is complete.
    EXPECT_EQ(server.stop(SIGTERM), 0);
    // The log names methods, paths and statuses, never a token.
    for (const auto &e : std::filesystem::directory_iterator(scratch_.path())) {
        if (e.path().extension() != ".log")
            continue;
        std::ifstream in(e.path());
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        // Finding the submission first proves that the log covers the request that carried the
        // token, so its absence in the next check means something.
        EXPECT_NE(log.find("POST /api/v1/runs 202"), std::string::npos) << log;
        EXPECT_EQ(log.find(p.token), std::string::npos) << log;
    }
}

TEST_P(ApiTest, MigrationsApplyOnceAndTheSchemaIsKeptAcrossStarts) {
    std::string said;
    ASSERT_EQ(admin(db_, "list-runs", &said), 0) << said; // migrates a new database
    const std::string cmd = "'" TALVEN_RANKING_BIN "' migrate --db '" + db_ + "' 2>&1";
    // The admin command has already brought the schema up, so both rounds meet a migrated database
    // and must print the same line and exit with 0.
    for (int i = 0; i < 2; ++i) {
        FILE *p = popen(cmd.c_str(), "r");
        char buf[256] = {};
        const size_t n = fread(buf, 1, sizeof buf - 1, p);
        EXPECT_EQ(pclose(p), 0);
        EXPECT_EQ(std::string(buf, n), "talven-ranking: the database is at schema version 1\n");
    }
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined p = join(c, "KEEPER");
    EXPECT_EQ(server.stop(SIGTERM), 0);
    ASSERT_TRUE(server.start(db_, {}, scratch_.path()));
    httplib::Client again = server.client();
    // The name is still taken after a restart, which shows that the second start kept the players
    // table instead of making it anew.
    EXPECT_EQ(call(again, "POST", "/api/v1/players", json{{"name", "keeper"}}.dump()).status, 409);
}

// Runs each test above once for either store; the parameter is what GetParam() returns, and
// store_name makes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values("sqlite", "postgresql"), store_name);
