// Fuzz harness: the ranking server's request handler on a real SQLite store. An input is a
// request: "METHOD TARGET" on its first line, header lines, an empty line, then the body; @TOKEN@
// anywhere stands for a joined player's token. Every answer must be a status from 100 to 599, and
// every error of the API must be JSON {"error": "..."}.
#include <nlohmann/json.hpp>
#include <stdio.h>
#include <stdlib.h>
#include "fuzz/fuzz_support.h"
#include "server/api.h"
#include "server/ids.h"

namespace {

// Builds an httplib request by hand from the input, passes it straight to the handler with no
// socket, and judges the status and body that come back. One Server is made on the first input and
// lives as long as the process, so what one request stores is still there for the next. The Api is
// built from the store, the boards and the metrics, and is declared after them so that it is
// destroyed before them.
struct Server {
    std::unique_ptr<Store> store;
    Metrics metrics;
    std::unique_ptr<Boards> boards;
    std::unique_ptr<Api> api;
    std::string token;
    Server() {
        store = open_store("sqlite:" + fuzz_scratch_dir() + "/ranking.db");
        store->migrate();
        boards = std::make_unique<Boards>(*store, 0);
        ApiConfig config;
        config.rate_address = 0;
        config.rate_token = 0;
        config.limits.bytes = 1 << 20;
        api = std::make_unique<Api>(*store, *boards, metrics, config);
        token = random_hex(32);
        // The store gets only the token's SHA-256; the plain token stays in the member for
        // replaced() to put into requests.
        store->add_player(random_hex(12), "FUZZER", sha256_hex(token), 0);
    }
};

std::string replaced(std::string s, const std::string &token) {
    // Each search starts again from the front, so the loop ends only because a hex token holds no
    // @ and cannot form a new marker.
    for (size_t at; (at = s.find("@TOKEN@")) != std::string::npos;)
        s.replace(at, 7, token);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Server server;
    const std::string text = replaced(std::string(reinterpret_cast<const char *>(data), size), server.token);
    httplib::Request req;
    size_t at = text.find('\n');
    const std::string first = text.substr(0, at);
    const size_t space = first.find(' ');
    // Without a space, the whole first line is the method and the target falls back to "/".
    req.method = first.substr(0, space);
    std::string target = space == std::string::npos ? "/" : first.substr(space + 1);
    const size_t query = target.find('?');
    req.path = target.substr(0, query);
    if (query != std::string::npos)
        httplib::detail::parse_query_text(target.substr(query + 1), req.params);
    while (at != std::string::npos) {
        const size_t next = text.find('\n', at + 1);
        // For "GET /\nA: b\n\nxy", at is 5 and next 10, giving "A: b"; the next line is empty,
        // which leaves at on 11 and the body as "xy".
        const std::string line = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        if (line.empty())
            break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        req.headers.emplace(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
    }
    if (at != std::string::npos)
        req.body = text.substr(at + 1);
    req.remote_addr = "127.0.0.1";
    httplib::Response res;
    server.api->handle(req, res);
    if (res.status < 100 || res.status > 599) {
        fprintf(stderr, "status %d for %s %s\n", res.status, req.method.c_str(), req.path.c_str());
        abort();
    }
    if (req.path.rfind("/api/", 0) == 0 && res.status >= 400) {
        // With exceptions turned off, a body that is not JSON comes back as a discarded value,
        // tested first below.
        const nlohmann::json body = nlohmann::json::parse(res.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("error") || !body["error"].is_string()) {
            fprintf(stderr, "an error that is not {\"error\": ...}: %d %s\n", res.status, res.body.c_str());
            abort();
        }
    }
    return 0;
}
