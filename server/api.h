// The HTTP side of the ranking: the API, /healthz, /metrics, the ranking pages and the web
// player's site, answered by one function so that tests and the fuzz harness call it directly.
#pragma once
#include <atomic>
#include <functional>
#include <httplib.h>
#include <string>
#include "runtime/verify/verify.h"
#include "server/boards.h"
#include "server/metrics.h"
#include "server/rate_limit.h"
#include "server/store.h"

struct ApiConfig {
    VerifyLimits limits;        // what a submitted replay may hold
    int64_t queue_max = 10000;  // queued runs past which submissions wait (503)
    int32_t rate_address = 600; // requests a minute from one address (0: no limit)
    int32_t rate_token = 30;    // submissions and renames a minute with one token (0: no limit)
    bool behind_proxy = false;  // the client's address is the last of X-Forwarded-For
    std::string allow_origin;   // another origin allowed to call the API, or none
    std::string site_dir;       // the web player's site served at /, or none
    std::string pages_dir;      // the ranking pages from this folder instead of the built-in ones
};

class Api {
public:
    Api(Store &store, Boards &boards, Metrics &metrics, const ApiConfig &config);
    void handle(const httplib::Request &req, httplib::Response &res);
    // Called after a run was queued (the worker wakes up).
    std::function<void()> on_queued;
    std::atomic<bool> draining{false}; // SIGTERM: no new runs are taken

private:
    std::string route(const httplib::Request &req, httplib::Response &res);
    void join(const httplib::Request &req, httplib::Response &res);
    void rename(const std::string &id, const httplib::Request &req, httplib::Response &res);
    void submit(const httplib::Request &req, httplib::Response &res);
    void show_run(const std::string &id, httplib::Response &res);
    void replay(const std::string &id, httplib::Response &res);
    void board(const std::string &name, const httplib::Request &req, httplib::Response &res);
    bool page(const std::string &path, httplib::Response &res);
    // The player the bearer token names; false with the answer written when there is none.
    bool authorised(const httplib::Request &req, httplib::Response &res, PlayerRow *player);
    std::string client_address(const httplib::Request &req) const;

    Store &store_;
    Boards &boards_;
    Metrics &metrics_;
    ApiConfig config_;
    RateLimit by_address_, by_token_;
};

// The error answer: {"error": "..."} with its status.
void api_error(httplib::Response &res, int status, const std::string &message);
