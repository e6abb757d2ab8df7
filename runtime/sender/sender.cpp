// The sender's passes over the outbox, and the thread that runs them when battles arrive and
// again after a failure, waiting longer each time the network stays away.
#include "runtime/sender/sender.h"
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdio.h>
#include <thread>
#include "runtime/common/whole_file.h"
#include "runtime/sender/account.h"
#include "runtime/sender/http_call.h"
#include "runtime/sender/outbox.h"

using nlohmann::json;

namespace {

// Sends waiting replays to the ranking server and follows the accepted ones until they are judged.
// sender_queue stores a battle in the outbox and wakes the thread; run_sender then runs
// sender_pass, which secures an account and uploads in order, and sender_poll, which asks about
// the runs sent. The outbox files are the record of unsent work, so a failed pass simply starts
// again from the files left. While the thread runs it alone changes SenderState; the lock guards
// the woken flag and the notes handed to the caller.
constexpr long kRetryFirst = 15; // seconds before the first retry after a failure
constexpr long kRetryMost = 600; // and at most, however long the network stays away
constexpr long kAskEvery = 2;    // seconds between questions about runs being verified
constexpr size_t kReplayMax = 64u << 20;

// Trailing slashes are dropped so that the path joins with exactly one: "host//" and "/runs" give
// "host/api/v1/runs".
std::string api(const SenderConfig &c, const std::string &path) {
    std::string base = c.server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/api/v1" + path;
}

// The server's one-line reason, or what its status says.
std::string reason_of(const HttpAnswer &a) {
    // With false as the last argument a body that is not JSON gives a discarded value instead of
    // an exception; is_object is then false and the status or transport error is used.
    const json body = json::parse(a.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return body["error"].get<std::string>();
    return a.status ? "the server answered " + std::to_string(a.status) : a.error;
}

// A missing key, a value that is not a string and a body that is not an object all give "", so
// callers need only test for empty.
std::string field(const json &body, const char *key) {
    return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
}

HttpRequest json_request(const char *method, const std::string &url, const json &body, const std::string &token) {
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.content_type = "application/json";
    const std::string text = body.dump();
    r.body.assign(text.begin(), text.end());
    r.token = token;
    return r;
}

// No answer, too many requests and server errors may pass with time, so the same request is worth
// repeating. Any other status is taken as the server's decision.
bool failed_for_now(const HttpAnswer &a) { return a.status == 0 || a.status == 429 || a.status >= 500; }

// An account on this server under the configured name: loaded, made, or renamed.
SenderPass ensure_account(SenderState *s, RankingAccount *account, const std::atomic<int32_t> *stop) {
    const SenderConfig &c = s->config;
    const std::string path = sender_account_path(c.data_dir);
    std::string why;
    // An account made on another server counts as none: the player joins the configured one, and
    // the new account replaces the old in the same file.
    const bool have = account_load(path, account, &why) && account->server == c.server;
    if (!why.empty())
        s->notes.push_back("ranking: " + why + "; joining again");
    // Once a rename was refused, later passes with this state go on under the old name without
    // asking again.
    if (have && (account->name == c.name || s->rename_refused))
        return SENDER_DONE;
    if (have) {
        const HttpAnswer a = http_call(
            json_request("PATCH", api(c, "/players/" + account->id), {{"name", c.name}}, account->token), stop);
        if (failed_for_now(a)) {
            s->retry_after = a.retry_after;
            return SENDER_RETRY;
        }
        if (a.status == 200) {
            account->name = field(json::parse(a.body, nullptr, false), "name");
            s->notes.push_back("ranking: renamed to " + account->name);
        } else {
            // Battles still go under the old name; the new one is tried again at the next start.
            s->notes.push_back("ranking: the name " + c.name + " could not be taken (" + reason_of(a) +
                               "); still playing as " + account->name);
            s->rename_refused = true;
            return SENDER_DONE;
        }
    } else {
        const HttpAnswer a = http_call(json_request("POST", api(c, "/players"), {{"name", c.name}}, ""), stop);
        if (failed_for_now(a)) {
            s->retry_after = a.retry_after;
            return SENDER_RETRY;
        }
        const json body = json::parse(a.body, nullptr, false);
        // A 201 without an id or token is treated as a failed join, since neither uploads nor a
        // later load could use such an account.
        if (a.status != 201 || field(body, "id").empty() || field(body, "token").empty()) {
            s->notes.push_back("ranking: cannot join " + c.server + " as " + c.name + ": " + reason_of(a) +
                               (a.status == 409 ? "; choose another ranking_name in player.ini" : ""));
            return SENDER_GIVE_UP;
        }
        *account = RankingAccount{c.server, field(body, "id"), field(body, "name"), field(body, "token")};
        s->notes.push_back("ranking: joined " + c.server + " as " + account->name);
    }
    // Only a fresh join or an accepted rename gets here; an account that needed no change has
    // returned already.
    if (!account_save(path, *account, &why)) {
        s->notes.push_back("ranking: the account could not be kept: " + why);
        return SENDER_GIVE_UP; // a token that cannot be kept would be lost with the next start
    }
    return SENDER_DONE;
}

} // namespace

std::string sender_account_path(const std::string &data_dir) { return data_dir + "/ranking/account"; }
std::string sender_outbox_dir(const std::string &data_dir) { return data_dir + "/ranking/outbox"; }

SenderPass sender_pass(SenderState *s, const std::atomic<int32_t> *stop) {
    s->retry_after = 0;
    const std::vector<std::string> waiting = outbox_list(sender_outbox_dir(s->config.data_dir));
    // Without a waiting battle nothing is asked of the server, so no account is made before there
    // is something to send.
    if (waiting.empty())
        return SENDER_DONE;
    RankingAccount account;
    const SenderPass joined = ensure_account(s, &account, stop);
    if (joined != SENDER_DONE)
        return joined;
    for (const std::string &path : waiting) {
        // The files not yet sent stay in the outbox. run_sender tests the stop flag before it
        // would wait for the retry.
        if (stop && stop->load())
            return SENDER_RETRY;
        const std::string name = path.substr(path.rfind('/') + 1);
        HttpRequest r;
        r.method = "POST";
        r.url = api(s->config, "/runs");
        r.content_type = "application/octet-stream";
        r.token = account.token;
        char message[4400];
        if (read_whole_file(
                path.c_str(), "replay", WholeFileRules{kReplayMax, 0, 0}, &r.body, message, sizeof message) !=
            WHOLE_FILE_READ) {
            // A replay that cannot be read is dropped with a note; left in place, it would be
            // tried and reported again on every pass.
            s->notes.push_back(std::string("ranking: ") + message + "; not sent");
            remove(path.c_str());
            continue;
        }
        const HttpAnswer a = http_call(r, stop);
        // One passing failure ends the whole pass: this replay and those after it keep their place
        // for the retry.
        if (failed_for_now(a)) {
            s->retry_after = a.retry_after;
            return SENDER_RETRY;
        }
        if (a.status == 401 || a.status == 403) {
            // The server no longer knows the token: join afresh next pass.
            remove(sender_account_path(s->config.data_dir).c_str());
            // The replay itself stays in the outbox and goes out under the new account.
            s->notes.push_back("ranking: the server no longer knows this player; joining again");
            return SENDER_RETRY;
        }
        const std::string id = field(json::parse(a.body, nullptr, false), "id");
        // A 409 naming a run is mostly an earlier send whose answer was lost: it is followed as a new one.
        if (a.status == 202 || (a.status == 409 && !id.empty())) {
            s->notes.push_back("ranking: " + name +
                               (a.status == 202 ? " sent, run " : " is on the ranking already, run ") + id);
            // Without an id there is nothing to ask about later, so such a run gets its note but
            // is not followed.
            if (!id.empty())
                s->sent.push_back(SentRun{id, name, account.id, 0});
        } else {
            s->notes.push_back("ranking: " + name + " refused: " + reason_of(a));
        }
        remove(path.c_str()); // taken, or refused for good (a second try would be refused alike)
    }
    return SENDER_DONE;
}

// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st"...
static std::string ordinal(long n) {
    // The last two digits decide first: 112 leaves 12 and gives "112th", while 122 leaves 22,
    // falls through to its last digit and gives "122nd".
    const long tens = n % 100;
    const char *suffix = tens >= 11 && tens <= 13 ? "th"
                         : n % 10 == 1            ? "st"
                         : n % 10 == 2            ? "nd"
                         : n % 10 == 3            ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// What a verified run's ranks say: its best board first. `whose` owns it: "your" or a name's.
static std::string rank_text(const json &rank, const std::string &whose) {
    // The first board with a whole number wins, from the narrowest span to the widest: a null day
    // and a week of 3 give "verified: 3rd this week".
    const char *boards[][2] = {{"day", "today"}, {"week", "this week"}, {"all", "of all time"}};
    for (const auto &b : boards) {
        if (rank.is_object() && rank.contains(b[0]) && rank[b[0]].is_number_integer())
            return "verified: " + ordinal(rank[b[0]].get<long>()) + " " + b[1];
    }
    return "verified (not " + whose + " best today)";
}

size_t sender_poll(SenderState *s, const std::atomic<int32_t> *stop) {
    // Collects the runs to ask about again; a run that is not put here is forgotten at the swap
    // below.
    std::vector<SentRun> waiting;
    for (SentRun &run : s->sent) {
        if (stop && stop->load()) {
            // A stop keeps the remaining runs without counting a question against them.
            waiting.push_back(run);
            continue;
        }
        HttpRequest r;
        r.url = api(s->config, "/runs/" + run.id);
        const HttpAnswer a = http_call(r, stop);
        const json body = json::parse(a.body, nullptr, false);
        // A status that is not empty also proves that body is an object, which body.value needs
        // below: it throws on other types.
        const std::string status = a.status == 200 ? field(body, "status") : "";
        // The same battle sent first by another player is on the ranking as theirs.
        const json player = status.empty() ? json() : body.value("player", json());
        const std::string owner = field(player, "id") == run.sender ? "" : field(player, "name");
        const std::string whose = owner.empty() ? "your" : owner + "'s";
        const std::string what = "ranking: " + run.name + (owner.empty() ? "" : ", sent first by " + owner + ",");
        if (status == "verified") {
            s->notes.push_back(what + " " + rank_text(body.value("rank", json()), whose));
        } else if (status == "refused") {
            s->notes.push_back(what + " refused: " + field(body, "reason"));
        } else if (a.status != 404 && ++run.asked < SENDER_ASK_MAX) {
            // Not judged yet, or the request failed: both count as a question asked, so a run is
            // dropped without a note once asked reaches SENDER_ASK_MAX. A 404 drops it at once.
            waiting.push_back(run);
        }
    }
    s->sent.swap(waiting);
    return s->sent.size();
}

struct RankingSender {
    // Used by the thread without the lock. Other threads may only read config, which stays as it
    // was set before the thread began.
    SenderState state;
    // Atomic because transfers read it while the lock is not held.
    std::atomic<int32_t> stop{0};
    std::mutex lock;
    std::condition_variable wake;
    int32_t woken = 1; // send what already waits
    // Filled from state.notes under the lock after each pass, so that the caller never touches the
    // thread's own list.
    std::vector<std::string> notes;
    std::thread thread;
};

static void run_sender(RankingSender *sender) {
    long wait = 0;    // seconds until the next pass without a wake; 0: none until woken
    long backoff = 0; // the wait after the last failure, doubled on each one after it
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(sender->lock);
            // The condition is tested before sleeping, so a battle queued while a pass was running
            // starts the next one at once, and a spurious wake-up starts none.
            const auto ready = [sender] { return sender->woken || sender->stop.load(); };
            if (wait > 0)
                sender->wake.wait_for(hold, std::chrono::seconds(wait), ready);
            else
                sender->wake.wait(hold, ready);
            if (sender->stop.load())
                return;
            // Cleared before the pass, not after: a battle queued during it sets the flag again
            // and gets a pass of its own, even if the outbox had already been listed.
            sender->woken = 0;
        }
        // The lock is free during the network calls, so queueing a battle or taking notes does not
        // wait for a transfer.
        const SenderPass pass = sender_pass(&sender->state, &sender->stop);
        const size_t asking = sender_poll(&sender->state, &sender->stop);
        {
            std::lock_guard<std::mutex> hold(sender->lock);
            sender->notes.insert(sender->notes.end(), sender->state.notes.begin(), sender->state.notes.end());
        }
        sender->state.notes.clear();
        // The notes are handed over first, so the caller still learns why the thread ended.
        // Battles queued afterwards stay in the outbox for a later start.
        if (pass == SENDER_GIVE_UP)
            return;
        if (pass == SENDER_DONE) {
            backoff = 0;
            // Runs still being verified bring the thread back shortly; with none left it sleeps
            // until woken.
            wait = asking > 0 ? kAskEvery : 0;
        } else {
            // Repeated failures wait 15, 30, 60, 120, 240, 480 and then 600 seconds. A delay named
            // by the server comes first, within the same limit, and is the base for the next
            // doubling: 40 is followed by 80 if no new delay is given.
            backoff = sender->state.retry_after > 0 ? std::min(sender->state.retry_after, kRetryMost)
                      : backoff == 0                ? kRetryFirst
                                                    : std::min(backoff * 2, kRetryMost);
            wait = backoff;
        }
    }
}

RankingSender *sender_start(const SenderConfig &config) {
    RankingSender *sender = new RankingSender;
    // The configuration must be in place before the thread starts, since the thread reads it
    // without the lock.
    sender->state.config = config;
    sender->thread = std::thread(run_sender, sender);
    return sender;
}

void sender_queue(RankingSender *sender, const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string why;
    // The file is written before the flag is set, so the woken thread finds it, and outside the
    // lock, so a slow disk holds up nobody else.
    const bool kept = outbox_add(sender_outbox_dir(sender->state.config.data_dir), name, bytes, &why);
    std::lock_guard<std::mutex> hold(sender->lock);
    if (!kept) {
        sender->notes.push_back("ranking: the battle cannot be queued: " + why);
        return;
    }
    sender->woken = 1;
    sender->wake.notify_one();
}

std::vector<std::string> sender_take_notes(RankingSender *sender) {
    std::lock_guard<std::mutex> hold(sender->lock);
    // Swapping with an empty list hands out each note once and keeps the lock only briefly.
    std::vector<std::string> out;
    out.swap(sender->notes);
    return out;
}

void sender_stop(RankingSender *sender) {
    if (!sender)
        return;
    {
        std::lock_guard<std::mutex> hold(sender->lock);
        // Set under the lock so that it cannot fall between the thread's test of the condition and
        // its sleep, where the notification would be lost.
        sender->stop = 1;
        sender->wake.notify_one();
    }
    // A running transfer sees the flag through on_progress and ends early. The thread uses *sender
    // until it returns, so the delete must come after the join, which also works when the thread
    // had already given up.
    sender->thread.join();
    delete sender;
}
