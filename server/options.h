// The server's command line: `talven-ranking [serve] OPTIONS`, `migrate` and `admin`.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "server/api.h"

struct ServerOptions {
    std::string command = "serve";  // serve, migrate or admin
    std::vector<std::string> admin; // the admin command and its arguments
    std::string db = "sqlite:talven-ranking.db";
    std::string listen = "127.0.0.1";
    int32_t port = 8090; // 0: any free port, printed when listening
    int32_t threads = 8;
    int32_t read_timeout = 10, write_timeout = 10; // seconds a read or write may stall
    int32_t board_fresh_ms = 1000;
    int32_t poll_ms = 250; // how often the worker looks for runs queued by other processes
    bool worker = true;
    int64_t clock_start = 0; // tests: the server's clock begins at this second
    ApiConfig api;
    bool help = false;
    bool version = false;
};

bool parse_server_options(int argc, const char *const *argv, ServerOptions *o, std::string *error);
const char *server_usage(void);
