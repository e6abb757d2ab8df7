// The desktop player's sender against a real talven-ranking on 127.0.0.1 with a fresh SQLite file:
// it joins, delivers replays recorded by talven-headless, which the server verifies to their
// recorded score, and it says how each placed; the same battle again leaves the outbox and the run
// already there is followed, as its own or as another player's; a new name renames the player; the token stays in the 0600 account file and never in
// what the sender says.
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include "runtime/replay/replay.h"
#include "runtime/sender/account.h"
#include "runtime/sender/http_call.h"
#include "runtime/sender/outbox.h"
#include "runtime/sender/sender.h"
#include "tests/server/ranking_process.h"
#include "tests/support/scratch_dir.h"

namespace {

using nlohmann::json;

// talven-ranking on a fresh SQLite file in dir, stopped when the test ends.
class RankingServer {
public:
    explicit RankingServer(const std::string &dir) : dir_(dir) {
        if (process_.start("sqlite:" + dir + "/ranking.db", {}, dir))
            url_ = "http://127.0.0.1:" + std::to_string(process_.port());
    }
    const std::string &url() const { return url_; }
    std::string said() const { return "talven-ranking did not start; its log is in " + dir_; }

    json get(const std::string &path) const {
        HttpRequest r;
        r.url = url_ + "/api/v1" + path;
        const HttpAnswer a = http_call(r, nullptr);
        return a.status == 200 ? json::parse(a.body, nullptr, false) : json();
    }

private:
    RankingProcess process_;
    std::string dir_, url_;
};

// A battle played by talven-headless from the sound choice, steered by `battle` (script lines).
std::vector<uint8_t> recorded_battle(const std::string &dir, const std::string &battle) {
    const std::string script = dir + "/battle.txt", replay = dir + "/battle.replay";
    std::ofstream(script) << "20 up\ntap 97 176\n300 up\ntap 120 100\n200 up\ntap 120 165\n" << battle << "6000 up\n";
    const std::string command = std::string(TALVEN_HEADLESS_BIN) + " --script " + script + " --data-dir " + dir +
                                "/headless-data --record-replay " + replay + " >/dev/null";
    if (system(command.c_str()) != 0)
        return {};
    std::ifstream in(replay, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The run the sender named in its note, once the server has verified or refused it.
json settled_run(const RankingServer &server, const std::string &note) {
    const size_t at = note.rfind("run ");
    if (at == std::string::npos)
        return json();
    const std::string id = note.substr(at + 4);
    for (int i = 0; i < 300; ++i) {
        json run = server.get("/runs/" + id);
        if (run.is_object() && run.value("status", "") != "queued")
            return run;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return json();
}

std::string all(const std::vector<std::string> &notes) {
    std::string out;
    for (const std::string &n : notes)
        out += n + "\n";
    return out;
}

} // namespace

TEST(SenderServer, JoinsDeliversAndIsVerified) {
    ScratchDir scratch("talven-sender-server");
    ASSERT_TRUE(scratch.made());
    RankingServer server(scratch.path());
    ASSERT_FALSE(server.url().empty()) << server.said();
    const std::string data = scratch.path() + "/data";
    const std::vector<uint8_t> first = recorded_battle(scratch.path(), "");
    ASSERT_FALSE(first.empty());
    Replay replay;
    std::string why;
    ASSERT_TRUE(replay_decode(first.data(), first.size(), &replay, &why)) << why;

    SenderState state;
    state.config = SenderConfig{server.url(), "SEA WOLF", data};
    ASSERT_TRUE(outbox_add(sender_outbox_dir(data), "talven-20261225-101500-score-1.replay", first, &why)) << why;
    ASSERT_EQ(sender_pass(&state, nullptr), SENDER_DONE) << all(state.notes);
    EXPECT_TRUE(outbox_list(sender_outbox_dir(data)).empty());

    // The account: private, and its token never in a note.
    RankingAccount account;
    ASSERT_TRUE(account_load(sender_account_path(data), &account, &why)) << why;
    struct stat st {};
    ASSERT_EQ(stat(sender_account_path(data).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(account.name, "SEA WOLF");
    EXPECT_EQ(all(state.notes).find(account.token), std::string::npos);

    ASSERT_FALSE(state.notes.empty());
    const json run = settled_run(server, state.notes.back());
    // Asked about, the sender says how the battle placed, and stops asking.
    ASSERT_EQ(state.sent.size(), 1u);
    EXPECT_EQ(sender_poll(&state, nullptr), 0u);
    EXPECT_NE(all(state.notes).find("talven-20261225-101500-score-1.replay verified: 1st today"), std::string::npos)
        << all(state.notes);
    ASSERT_TRUE(run.is_object()) << all(state.notes);
    EXPECT_EQ(run.value("status", ""), "verified") << run.dump();
    EXPECT_EQ(run.value("score", 0u), replay.score);
    EXPECT_EQ(run["player"].value("id", ""), account.id);

    // The same battle again, as after a send whose answer the network lost: it leaves the outbox,
    // nothing is retried, and the run already there is followed to its place.
    state.notes.clear();
    ASSERT_TRUE(outbox_add(sender_outbox_dir(data), "talven-20261225-101600-score-1.replay", first, &why)) << why;
    EXPECT_EQ(sender_pass(&state, nullptr), SENDER_DONE) << all(state.notes);
    EXPECT_TRUE(outbox_list(sender_outbox_dir(data)).empty());
    const std::string first_id = run.value("id", "");
    EXPECT_NE(all(state.notes).find("talven-20261225-101600-score-1.replay is on the ranking already, run " + first_id),
              std::string::npos)
        << all(state.notes);
    ASSERT_EQ(state.sent.size(), 1u);
    EXPECT_EQ(state.sent[0].id, first_id);
    EXPECT_EQ(sender_poll(&state, nullptr), 0u);
    EXPECT_NE(all(state.notes).find("talven-20261225-101600-score-1.replay verified: 1st today"), std::string::npos)
        << all(state.notes);

    // A new name renames the player on the next send.
    const std::vector<uint8_t> second = recorded_battle(scratch.path(), "60 up\ntap 40 200\n60 up\ntap 200 200\n");
    ASSERT_FALSE(second.empty());
    state.notes.clear();
    state.config.name = "SEA LION";
    ASSERT_TRUE(outbox_add(sender_outbox_dir(data), "talven-20261225-101700-score-1.replay", second, &why)) << why;
    EXPECT_EQ(sender_pass(&state, nullptr), SENDER_DONE) << all(state.notes);
    const json renamed = settled_run(server, state.notes.back());
    ASSERT_TRUE(renamed.is_object()) << all(state.notes);
    EXPECT_EQ(renamed["player"].value("name", ""), "SEA LION");
    EXPECT_EQ(renamed["player"].value("id", ""), account.id);
}

TEST(SenderServer, ABattleAnotherPlayerSentFirstIsFollowedAsTheirs) {
    ScratchDir scratch("talven-sender-server");
    ASSERT_TRUE(scratch.made());
    RankingServer server(scratch.path());
    ASSERT_FALSE(server.url().empty()) << server.said();
    const std::vector<uint8_t> battle = recorded_battle(scratch.path(), "");
    ASSERT_FALSE(battle.empty());
    const std::string file = "talven-20261225-101500-score-1.replay";
    std::string why;
    SenderState wolf, lion;
    wolf.config = SenderConfig{server.url(), "SEA WOLF", scratch.path() + "/wolf"};
    lion.config = SenderConfig{server.url(), "SEA LION", scratch.path() + "/lion"};
    ASSERT_TRUE(outbox_add(sender_outbox_dir(wolf.config.data_dir), file, battle, &why)) << why;
    ASSERT_EQ(sender_pass(&wolf, nullptr), SENDER_DONE) << all(wolf.notes);
    ASSERT_FALSE(wolf.notes.empty());
    const json first = settled_run(server, wolf.notes.back());
    ASSERT_TRUE(first.is_object()) << all(wolf.notes);

    ASSERT_TRUE(outbox_add(sender_outbox_dir(lion.config.data_dir), file, battle, &why)) << why;
    EXPECT_EQ(sender_pass(&lion, nullptr), SENDER_DONE) << all(lion.notes);
    EXPECT_TRUE(outbox_list(sender_outbox_dir(lion.config.data_dir)).empty());
    EXPECT_NE(all(lion.notes).find(file + " is on the ranking already, run " + first.value("id", "")),
              std::string::npos)
        << all(lion.notes);
    EXPECT_EQ(sender_poll(&lion, nullptr), 0u);
    EXPECT_NE(all(lion.notes).find(file + ", sent first by SEA WOLF, verified: 1st today"), std::string::npos)
        << all(lion.notes);
}

TEST(SenderServer, AnotherPlayersNameIsRefusedAndNothingIsSent) {
    ScratchDir scratch("talven-sender-server");
    ASSERT_TRUE(scratch.made());
    RankingServer server(scratch.path());
    ASSERT_FALSE(server.url().empty()) << server.said();
    const std::vector<uint8_t> battle = recorded_battle(scratch.path(), "");
    ASSERT_FALSE(battle.empty());
    std::string why;
    for (const char *who : {"first", "second"}) {
        const std::string data = scratch.path() + "/" + who;
        ASSERT_TRUE(outbox_add(sender_outbox_dir(data), "talven-20261225-101500-score-1.replay", battle, &why));
        SenderState state;
        state.config = SenderConfig{server.url(), "SEA WOLF", data};
        const SenderPass pass = sender_pass(&state, nullptr);
        if (std::string(who) == "first") {
            EXPECT_EQ(pass, SENDER_DONE) << all(state.notes);
        } else {
            // The name is taken, whatever its case: the battle stays for another name.
            EXPECT_EQ(pass, SENDER_GIVE_UP) << all(state.notes);
            EXPECT_NE(all(state.notes).find("choose another ranking_name"), std::string::npos) << all(state.notes);
            EXPECT_EQ(outbox_list(sender_outbox_dir(data)).size(), 1u);
        }
    }
}
