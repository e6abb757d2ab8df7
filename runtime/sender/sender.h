// The desktop player's world-ranking sender: finished battles queued in the data folder and sent
// on a thread of their own, so that no frame ever waits on the network.
#pragma once
#include <atomic>
#include <stdint.h>
#include <string>
#include <vector>

struct SenderConfig {
    std::string server;   // http:// or https://, without the /api/v1
    std::string name;     // joined under it; a new name in player.ini renames the player
    std::string data_dir; // the account and the outbox live in its ranking/ folder
};

// What the sender's folder holds: the account (0600) and the outbox of waiting replays.
std::string sender_account_path(const std::string &data_dir);
std::string sender_outbox_dir(const std::string &data_dir);

// The outcome of one pass over the outbox.
enum SenderPass : int32_t {
    SENDER_DONE,    // everything waiting was sent or settled
    SENDER_RETRY,   // the network or the server failed; try again later (see retry_after)
    SENDER_GIVE_UP, // the ranking refused the name or the address: nothing more until a restart
};

// A battle the server took (now, or at an earlier send whose answer was lost), asked about until
// it is verified or refused.
struct SentRun {
    std::string id, name; // the run's id, the replay's file name
    std::string sender;   // this player's id: another player may have sent the same battle first
    int32_t asked = 0;
};

struct SenderState {
    SenderConfig config;
    std::vector<SentRun> sent;      // taken by the server, verdict not known yet
    long retry_after = 0;           // seconds the server asked for, with SENDER_RETRY
    bool rename_refused = false;    // the new name was refused: not asked for again this run
    std::vector<std::string> notes; // what happened, for the player's output (never the token)
};

// One pass: joins (or renames) when needed, then sends every waiting replay oldest first,
// removing each once the server has taken or finally refused it. Blocks on the network; the
// thread below runs it, and the tests run it directly.
SenderPass sender_pass(SenderState *state, const std::atomic<int32_t> *stop);

// Asks the server about each sent run once; says and forgets those verified or refused (and those
// asked about SENDER_ASK_MAX times). Returns how many are still waiting for their verdict.
constexpr int32_t SENDER_ASK_MAX = 150;
size_t sender_poll(SenderState *state, const std::atomic<int32_t> *stop);

struct RankingSender;

// Starts the thread, which sends what already waits at once.
RankingSender *sender_start(const SenderConfig &config);
// On the player's thread: puts a finished battle into the outbox and wakes the thread.
void sender_queue(RankingSender *sender, const std::string &name, const std::vector<uint8_t> &bytes);
// The notes gathered since the last call.
std::vector<std::string> sender_take_notes(RankingSender *sender);
// Stops the thread (a transfer under way is cut off) and frees the sender. Waiting replays stay.
void sender_stop(RankingSender *sender);
