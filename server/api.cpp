// The ranking's HTTP answers. Every error is {"error": "one line"} with its status; nothing of a
// token is ever logged, and the address a request came from is used for rate limits only.
#include "server/api.h"
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include "runtime/common/number.h"
#include "server/clock.h"
#include "server/ids.h"
#include "server/names.h"
#include "server/pages.h"

using nlohmann::json;

namespace {

// Answers each HTTP request through handle, which calls route, turns exceptions into 503 or 500,
// then adds the cross-origin headers and counts the result. route serves health, metrics, pages
// and site files without a rate limit; paths under kApi first draw on the budget of the caller's
// address and are then matched on their split parts. The handlers write their own answer and
// return at the first failed check. rename and submit also need a bearer token and share one
// budget per player. Ranks and board rows come from the cached Boards, the rest from Store.
constexpr size_t kJsonBodyMax = 4096; // a join or a rename is a few bytes
constexpr int32_t kBoardLimitDefault = 20, kBoardLimitMax = 100;
// 64 MiB. site_file reads a file whole, so this bounds the memory one answer takes.
constexpr size_t kSiteFileMax = 64u << 20;
const char kApi[] = "/api/v1/";

void send_json(httplib::Response &res, int status, const json &body) {
    res.status = status;
    // A replay's reason may quote its bytes: anything not UTF-8 is replaced, never thrown on.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

std::string iso_or_empty(int64_t us) { return iso_utc(us); }

// Who may see a run: anyone, unless the operator hid it (then it is as if there were none).
bool shown(const std::optional<RunRow> &run) { return run && !run->hidden; }

// The battle's identity: its version, start and every frame's input, not the header's time or
// the result it claims, so the same battle sent by anyone again is known.
std::string battle_of(const Replay &replay) {
    // Works on a copy, because submit still reads the claimed score and level from its own replay
    // afterwards. Two uploads that differ just in recorded_at encode to the same bytes here and so
    // get the same hash.
    Replay bare = replay;
    bare.recorded_at = 0;
    bare.score = 0;
    bare.level = 0;
    const std::vector<uint8_t> bytes = replay_encode(bare);
    return sha256_hex(bytes.data(), bytes.size());
}

// "/a/b" split after the prefix into its parts.
std::vector<std::string> parts_of(const std::string &path, size_t from) {
    std::vector<std::string> parts;
    size_t at = from;
    // The <= keeps an empty last part: "/api/v1/" gives one empty part, "/api/v1/runs/" gives
    // "runs" and "". With from no greater than the path's length there is thus at least one part,
    // which route relies on when it reads p[0].
    while (at <= path.size()) {
        const size_t slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    return parts;
}

bool parse_count(const std::string &text, int32_t low, int32_t high, int32_t *out) {
    int64_t v = 0;
    if (!parse_number(text.c_str(), text.size(), low, high, &v))
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// A file of the site: only a regular file inside the folder, no name with "..", no link out.
bool site_file(const std::string &root, const std::string &path, std::string *bytes, std::string *type) {
    // The ".." test is a plain substring search, so a name such as "a..b" is refused too. A NUL
    // byte would cut the name short in the system calls below.
    if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(root, ec);
    if (ec)
        return false;
    // The leading slash is dropped because joining an absolute path would replace base altogether.
    // A path with two leading slashes still does that, and is then held to the prefix test below
    // like any other.
    std::filesystem::path want = base / path.substr(1);
    if (std::filesystem::is_directory(want, ec))
        want /= "index.html";
    // Resolves links and fails when nothing is there, so the prefix test compares real locations
    // on both sides.
    const std::filesystem::path real = std::filesystem::canonical(want, ec);
    if (ec)
        return false;
    const std::string r = real.string(), b = base.string() + "/";
    struct stat st;
    // b ends in a slash so that, with the root "/srv/site", a file under "/srv/site2" does not
    // match. The regular-file test keeps out directories, and pipes and devices, whose reading
    // might not end.
    if (r.compare(0, b.size(), b) != 0 || stat(r.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<size_t>(st.st_size) > kSiteFileMax)
        return false;
    std::ifstream in(r, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    *type = content_type_of(real.filename().string());
    return !in.bad();
}

} // namespace

// Matches the end of the name, case-sensitively, so "A.PNG" falls through to the byte-stream
// default. Each extension includes its dot, which keeps ".js" from matching "x.mjs". The pointers
// returned are to string literals and stay valid.
const char *content_type_of(const std::string &name) {
    static const struct {
        const char *ext, *type;
    } kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
        {".replay", "application/octet-stream"},
    };
    for (const auto &t : kTypes) {
        const size_t n = strlen(t.ext);
        if (name.size() >= n && name.compare(name.size() - n, n, t.ext) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

void api_error(httplib::Response &res, int status, const std::string &message) {
    send_json(res, status, json{{"error", message}});
}

// The store, boards and metrics are held by reference and must outlive this object. The config is
// copied, so later changes to the caller's struct have no effect.
Api::Api(Store &store, Boards &boards, Metrics &metrics, const ApiConfig &config)
    : store_(store), boards_(boards), metrics_(metrics), config_(config), by_address_(config.rate_address),
      by_token_(config.rate_token) {}

// Behind a proxy the last entry counts, since a proxy appends the peer it saw and earlier entries
// come from further out: "a, b" gives "b". When the header is absent or empty, or behind_proxy is
// off, the connection's own peer address is used.
std::string Api::client_address(const httplib::Request &req) const {
    if (config_.behind_proxy) {
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (!forwarded.empty()) {
            const size_t comma = forwarded.rfind(',');
            std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
            last.erase(0, last.find_first_not_of(' '));
            return last;
        }
    }
    return req.remote_addr;
}

void Api::handle(const httplib::Request &req, httplib::Response &res) {
    std::string label;
    try {
        label = route(req, res);
    } catch (const StoreError &e) {
        // The exception's text stays in the server's log; the client gets a fixed line. Both
        // handlers replace the route's label with "error", so the metrics count such requests
        // apart from their route.
        fprintf(stderr, "talven-ranking: %s\n", e.what());
        res.set_header("Retry-After", "5");
        api_error(res, 503, "the ranking's database cannot be reached just now");
        label = "error";
    } catch (const std::exception &e) {
        fprintf(stderr, "talven-ranking: %s\n", e.what());
        api_error(res, 500, "the server failed on this request");
        label = "error";
    }
    if (res.status == -1) // httplib's mark for "not set": an answer with content is a 200
        res.status = 200;
    // Done after routing so that error answers carry the header as well; without it a browser
    // withholds the answer from the calling page.
    if (!config_.allow_origin.empty() && req.get_header_value("Origin") == config_.allow_origin) {
        res.set_header("Access-Control-Allow-Origin", config_.allow_origin);
        res.set_header("Vary", "Origin");
    }
    metrics_.request(label, res.status);
}

// Answers the request; returns the route's label for the metrics.
std::string Api::route(const httplib::Request &req, httplib::Response &res) {
    const std::string &path = req.path;
    const std::string &method = req.method;
    const bool get = method == "GET" || method == "HEAD";
    if (path == "/healthz") {
        res.set_content("ok\n", "text/plain");
        return "/healthz";
    }
    if (path == "/metrics") {
        res.set_content(metrics_.text(store_.queued_count()), "text/plain; version=0.0.4");
        return "/metrics";
    }
    if (path.rfind(kApi, 0) != 0) {
        if (!get) {
            api_error(res, 405, "only GET here");
            return "site";
        }
        if (path == "/ranking" || path.rfind("/ranking/", 0) == 0) {
            // substr(9) skips "/ranking/", so "/ranking" and "/ranking/" both reach page as an
            // empty name, which stands for index.html.
            if (!page(path == "/ranking" ? "" : path.substr(9), res))
                api_error(res, 404, "no such page");
            return "/ranking";
        }
        std::string bytes, type;
        if (config_.site_dir.empty() || !site_file(config_.site_dir, path, &bytes, &type)) {
            api_error(res, 404, "nothing here");
            return "site";
        }
        res.set_content(bytes, type.c_str());
        return "site";
    }

    int32_t retry = 0;
    // Taken before the method and the rest of the path are looked at, so preflights, unknown API
    // paths and wrong methods use up the budget too.
    if (!by_address_.take(client_address(req), clock_now_us(), &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        api_error(res, 429, "too many requests from this address; try again in " + std::to_string(retry) + " s");
        return "limited";
    }
    if (method == "OPTIONS") { // a preflight from the one other origin allowed
        // The Access-Control-Allow-Origin header itself comes from handle. Another origin still
        // gets the 204, but without these headers, and its browser then does not send the real
        // request.
        if (!config_.allow_origin.empty() && req.get_header_value("Origin") == config_.allow_origin) {
            res.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
        }
        res.status = 204;
        return "preflight";
    }
    // sizeof kApi counts the closing NUL, so the first part starts at 9 - 1 = 8. The labels
    // returned below hold ":id" in place of the real id, which gives the metrics one label per
    // route and not one per player or run.
    const std::vector<std::string> p = parts_of(path, sizeof kApi - 1);
    if (p[0] == "players" && p.size() == 1) {
        // The comma expression writes the error first and then yields the label; the routes below
        // use the same form.
        if (method != "POST")
            return api_error(res, 405, "POST to join"), "/api/v1/players";
        join(req, res);
        return "/api/v1/players";
    }
    if (p[0] == "players" && p.size() == 2) {
        if (method != "PATCH")
            return api_error(res, 405, "PATCH to rename"), "/api/v1/players/:id";
        rename(p[1], req, res);
        return "/api/v1/players/:id";
    }
    if (p[0] == "runs" && p.size() == 1) {
        if (method != "POST")
            return api_error(res, 405, "POST a replay"), "/api/v1/runs";
        submit(req, res);
        return "/api/v1/runs";
    }
    if (p[0] == "runs" && p.size() == 2) {
        if (!get)
            return api_error(res, 405, "only GET here"), "/api/v1/runs/:id";
        show_run(p[1], res);
        return "/api/v1/runs/:id";
    }
    if (p[0] == "runs" && p.size() == 3 && p[2] == "replay") {
        if (!get)
            return api_error(res, 405, "only GET here"), "/api/v1/runs/:id/replay";
        replay(p[1], res);
        return "/api/v1/runs/:id/replay";
    }
    if (p[0] == "boards" && p.size() == 2) {
        if (!get)
            return api_error(res, 405, "only GET here"), "/api/v1/boards/:board";
        board(p[1], req, res);
        return "/api/v1/boards/:board";
    }
    api_error(res, 404, "no such API path");
    return "other";
}

// Looks the player up by the SHA-256 of the token, the form in which join stores it. A missing or
// unknown token gets 401 with the challenge header; a banned player gets 403, since the token
// itself was recognised. *player is written on success alone, so callers must not read it after
// false.
bool Api::authorised(const httplib::Request &req, httplib::Response &res, PlayerRow *player) {
    const std::string header = req.get_header_value("Authorization");
    const std::string kBearer = "Bearer ";
    if (header.compare(0, kBearer.size(), kBearer) != 0 || header.size() == kBearer.size()) {
        res.set_header("WWW-Authenticate", "Bearer");
        api_error(res, 401, "a player's token is needed (Authorization: Bearer TOKEN)");
        return false;
    }
    const std::optional<PlayerRow> found = store_.player_by_token(sha256_hex(header.substr(kBearer.size())));
    if (!found) {
        res.set_header("WWW-Authenticate", "Bearer");
        api_error(res, 401, "this token belongs to no player");
        return false;
    }
    if (found->banned) {
        api_error(res, 403, "this player is banned from the ranking");
        return false;
    }
    *player = *found;
    return true;
}

// The name from a JSON body {"name": "..."}, or false with the answer written.
static bool name_of(const httplib::Request &req, httplib::Response &res, std::string *name) {
    if (req.body.size() > kJsonBodyMax) {
        api_error(res, 413, "the body is too large");
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value and is answered
    // 400; a throw would reach handle and become a 500. The order of the tests matters: reading
    // "name" from a const json needs an object that holds that key.
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string()) {
        api_error(res, 400, "the body must be JSON: {\"name\": \"ABC\"}");
        return false;
    }
    std::string why;
    if (!normalise_name(body["name"].get<std::string>(), name, &why)) {
        api_error(res, 422, why);
        return false;
    }
    return true;
}

void Api::join(const httplib::Request &req, httplib::Response &res) {
    std::string name;
    if (!name_of(req, res, &name))
        return;
    // The token is sent in this one answer while the store receives its hash, so a player who
    // loses it cannot be told it again.
    const std::string id = random_hex(12), token = random_hex(32);
    if (!store_.add_player(id, name, sha256_hex(token), clock_now_us()))
        return api_error(res, 409, "the name " + name + " is taken");
    send_json(res, 201, json{{"id", id}, {"name", name}, {"token", token}});
}

void Api::rename(const std::string &id, const httplib::Request &req, httplib::Response &res) {
    PlayerRow player;
    if (!authorised(req, res, &player))
        return;
    // Holding a valid token is not enough: the id in the path must be that token's own player.
    if (player.id != id)
        return api_error(res, 403, "this token is another player's");
    int32_t retry = 0;
    // Keyed by the player's id in the same limiter that submit uses, so renames and submissions
    // add up. It is taken before the body is read, so a rejected name costs one as well.
    if (!by_token_.take(player.id, clock_now_us(), &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        return api_error(res, 429, "too many requests with this token; try again in " + std::to_string(retry) + " s");
    }
    std::string name;
    if (!name_of(req, res, &name))
        return;
    // Negative means the name is taken and 0 that no player has this id; anything else is treated
    // as done.
    const int done = store_.rename_player(id, name);
    if (done < 0)
        return api_error(res, 409, "the name " + name + " is taken");
    if (done == 0)
        return api_error(res, 404, "no such player");
    // Cached boards carry player names, so without this the old name would be served until the
    // entry aged out.
    boards_.changed();
    send_json(res, 200, json{{"id", id}, {"name", name}});
}

void Api::submit(const httplib::Request &req, httplib::Response &res) {
    // Tested ahead of the token, so a stopping server does no database work for a run it will not
    // take.
    if (draining)
        return res.set_header("Retry-After", "10"), api_error(res, 503, "the server is stopping; send it again soon");
    PlayerRow player;
    if (!authorised(req, res, &player))
        return;
    int32_t retry = 0;
    if (!by_token_.take(player.id, clock_now_us(), &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        return api_error(res, 429, "too many runs with this token; try again in " + std::to_string(retry) + " s");
    }
    if (req.body.empty())
        return api_error(res, 400, "the body must be the replay file's bytes");
    if (req.body.size() > config_.limits.bytes)
        return api_error(res, 413, "the replay is larger than " + std::to_string(config_.limits.bytes) + " bytes");
    Replay replay;
    std::string why;
    // Decoding waits until the token, budget and size checks have passed, so a request they refuse
    // costs no decoding. A replay that fails here is answered 422 with the decoder's reason and is
    // not stored.
    if (!verify_decode(
            reinterpret_cast<const uint8_t *>(req.body.data()), req.body.size(), config_.limits, &replay, &why))
        return api_error(res, 422, why);
    // With queue_max at 10000, a run arriving while 9999 wait is taken and one arriving while
    // 10000 wait is not. As this precedes add_run, a battle sent twice also gets the 503 while the
    // queue is full.
    if (store_.queued_count() >= config_.queue_max)
        return res.set_header("Retry-After", "30"), api_error(res, 503, "too many runs are waiting; send it later");
    NewRun run;
    run.id = random_hex(12);
    run.player_id = player.id;
    run.battle = battle_of(replay);
    // Stored as sent, not re-encoded, so the header fields that battle_of blanks are kept. Score
    // and level below are the replay's own claims.
    run.replay.assign(req.body.begin(), req.body.end());
    run.score = replay.score;
    run.level = replay.level;
    run.frames = static_cast<uint32_t>(replay.frames.size());
    run.arrived = clock_now_us();
    if (!store_.add_run(run)) {
        // Mostly a try whose answer the network lost: the earlier run's id and status let the
        // client follow it as after a 202. Runs are public, so they go to whoever sent this.
        json out{{"error", "this battle was sent already"}};
        const std::optional<RunRow> earlier = store_.run_of_battle(run.battle);
        // For a hidden run the answer holds the error alone, so its id and status are not given
        // out.
        if (shown(earlier))
            out["id"] = earlier->id, out["status"] = earlier->status;
        return send_json(res, 409, out);
    }
    metrics_.submitted();
    // Called after add_run has succeeded, so whoever is woken can find the run in the store. The
    // test is needed because calling an empty std::function throws.
    if (on_queued)
        on_queued();
    send_json(res, 202, json{{"id", run.id}, {"status", "queued"}});
}

void Api::show_run(const std::string &id, httplib::Response &res) {
    const std::optional<RunRow> run = store_.run(id);
    if (!shown(run))
        return api_error(res, 404, "no such run");
    // A verified time of 0 means there is none yet and is sent as null. The rank stays null until
    // the status is "verified", so a client always finds the key.
    json out{{"id", run->id},
             {"status", run->status},
             {"score", run->score},
             {"level", run->level},
             {"frames", run->frames},
             {"player", {{"id", run->player_id}, {"name", run->player_name}}},
             {"submitted", iso_or_empty(run->arrived)},
             {"verified", run->verified ? json(iso_utc(run->verified)) : json(nullptr)},
             {"rank", nullptr}};
    if (run->status == "refused")
        out["reason"] = run->reason;
    if (run->status == "verified") {
        json rank = json::object();
        for (const char *name : {"day", "week", "all"}) {
            Period period;
            // The period is taken from the run's arrival and not from now, so "day" is its rank on
            // the day it was sent, even when asked for weeks later. Index 0 becomes rank 1, and a
            // run without a row on that board gets null.
            board_period(name, run->arrived, &period);
            const std::shared_ptr<const Board> b = boards_.get(period.from, period.to);
            const auto at = b->by_run.find(run->id);
            rank[name] = at == b->by_run.end() ? json(nullptr) : json(at->second + 1);
        }
        out["rank"] = rank;
    }
    send_json(res, 200, out);
}

void Api::replay(const std::string &id, httplib::Response &res) {
    const std::optional<RunRow> run = store_.run(id);
    std::vector<uint8_t> bytes;
    // A hidden run stops at the first test, before its bytes are loaded, and is answered like an
    // unknown one.
    if (!shown(run) || !store_.run_replay(id, &bytes))
        return api_error(res, 404, "no such run");
    res.set_header("Content-Disposition", "attachment; filename=\"" + id + ".replay\"");
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
}

void Api::board(const std::string &name, const httplib::Request &req, httplib::Response &res) {
    Period period;
    // Here the period comes from the present time, so "day" is today in UTC; an unknown board name
    // leaves period unset and ends in a 404.
    if (!board_period(name, clock_now_us(), &period))
        return api_error(res, 404, "the boards are day, week and all");
    int32_t limit = kBoardLimitDefault, offset = 0;
    if (req.has_param("limit") && !parse_count(req.get_param_value("limit"), 1, kBoardLimitMax, &limit))
        return api_error(res, 400, "limit is a whole number from 1 to " + std::to_string(kBoardLimitMax));
    if (req.has_param("offset") && !parse_count(req.get_param_value("offset"), 0, 1000000000, &offset))
        return api_error(res, 400, "offset is a whole number from 0");
    const std::shared_ptr<const Board> b = boards_.get(period.from, period.to);
    // around overrides offset and puts the player near the middle of the page: index 50 with limit
    // 20 starts at 40, while index 3 gives -7, raised to 0. A player who is not on the board gets
    // the page from the top.
    if (req.has_param("around")) {
        const auto at = b->by_player.find(req.get_param_value("around"));
        offset = at == b->by_player.end() ? 0 : static_cast<int32_t>(std::max<int64_t>(0, at->second - limit / 2));
    }
    json rows = json::array();
    // An offset past the end gives an empty list with status 200, and total still counts the whole
    // board. With 45 rows, offset 40 and limit 20, the ranks sent are 41 to 45.
    for (size_t i = offset; i < b->rows.size() && i < static_cast<size_t>(offset) + limit; i++) {
        const BoardRow &r = b->rows[i];
        rows.push_back(json{{"rank", i + 1},
                            {"player", {{"id", r.player_id}, {"name", r.name}}},
                            {"score", r.score},
                            {"level", r.level},
                            {"run", r.run_id},
                            {"date", iso_utc(r.arrived)}});
    }
    send_json(res, 200, json{{"board", name}, {"period", period.name}, {"total", b->rows.size()}, {"rows", rows}});
}

bool Api::page(const std::string &file, httplib::Response &res) {
    const std::string name = file.empty() ? "index.html" : file;
    // A configured folder replaces the built-in pages entirely: a file it lacks is a 404, with no
    // fallback to PAGE_FILES.
    if (!config_.pages_dir.empty()) {
        std::string bytes, type;
        if (!site_file(config_.pages_dir, "/" + name, &bytes, &type))
            return false;
        res.set_content(bytes, type.c_str());
        return true;
    }
    for (size_t i = 0; i < PAGE_FILE_COUNT; i++) {
        if (name == PAGE_FILES[i].name) {
            res.set_content(
                reinterpret_cast<const char *>(PAGE_FILES[i].data), PAGE_FILES[i].size, content_type_of(name));
            return true;
        }
    }
    return false;
}
