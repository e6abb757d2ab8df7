// talven-ranking: the world ranking's server. One process answers the API, serves the pages and
// verifies queued runs; with PostgreSQL any number of them share one database.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <thread>
#include "runtime/common/version.h"
#include "server/admin.h"
#include "server/api.h"
#include "server/clock.h"
#include "server/options.h"
#include "server/worker.h"

static int serve(const ServerOptions &o, Store &store) {
    Metrics metrics;
    Boards boards(store, o.board_fresh_ms);
    Api api(store, boards, metrics, o.api);
    Worker worker(store, boards, metrics, o.api.limits, o.poll_ms);
    api.on_queued = [&worker] { worker.wake(); };

    httplib::Server http;
    const size_t threads = static_cast<size_t>(o.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_read_timeout(o.read_timeout, 0);
    http.set_write_timeout(o.write_timeout, 0);
    http.set_keep_alive_timeout(5);
    http.set_tcp_nodelay(true); // answers leave at once, not after the peer's delayed ACK
    http.set_payload_max_length(o.api.limits.bytes + 1);
    const auto handler = [&api](const httplib::Request &req, httplib::Response &res) { api.handle(req, res); };
    for (auto add : {&httplib::Server::Get,
                     &httplib::Server::Post,
                     &httplib::Server::Put,
                     &httplib::Server::Delete,
                     &httplib::Server::Options})
        (http.*add)(".*", handler);
    http.Patch(".*", handler);
    // httplib's own refusals (a body over the cap, a malformed request) in the API's form.
    http.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            api_error(res, res.status, res.status == 413 ? "the body is too large" : "the request was refused");
    });
    // The method, path and status only: never a header, so never a token.
    http.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });

    int port = o.port;
    if (port == 0) {
        port = http.bind_to_any_port(o.listen);
    } else if (!http.bind_to_port(o.listen, port)) {
        port = -1;
    }
    if (port < 0) {
        fprintf(stderr, "talven-ranking: cannot listen on %s:%d\n", o.listen.c_str(), o.port);
        return 1;
    }
    if (o.worker)
        worker.start();

    // SIGTERM or SIGINT: no new runs, the listener closed, requests in hand answered, the
    // battle being verified finished and recorded.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGUSR1);
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stop_signals, &sig);
        if (sig == SIGUSR1) // sent below when the listener ended by itself
            return;
        fprintf(stderr, "talven-ranking: stopping\n");
        api.draining = true;
        http.stop();
    });
    printf("talven-ranking: listening on http://%s:%d\n", o.listen.c_str(), port);
    fflush(stdout);
    const bool listened = http.listen_after_bind();
    pthread_kill(stopper.native_handle(), SIGUSR1);
    stopper.join();
    worker.stop();
    fprintf(stderr, "talven-ranking: stopped\n");
    return listened ? 0 : 1;
}

int main(int argc, char **argv) {
    ServerOptions o;
    std::string error;
    if (!parse_server_options(argc, argv, &o, &error)) {
        fprintf(stderr, "talven-ranking: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        fputs(server_usage(), stdout);
        return 0;
    }
    if (o.version) {
        printf("talven-ranking %s\n", TALVEN_VERSION);
        return 0;
    }
    // Every thread started from here on leaves these signals to the one that waits for them.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    signal(SIGPIPE, SIG_IGN);
    if (o.clock_start)
        clock_start_at(o.clock_start);
    try {
        std::unique_ptr<Store> store = open_store(o.db);
        const int version = store->migrate();
        if (o.command == "migrate") {
            printf("talven-ranking: the database is at schema version %d\n", version);
            return 0;
        }
        if (o.command == "admin")
            return run_admin(*store, o.admin);
        return serve(o, *store);
    } catch (const StoreError &e) {
        fprintf(stderr, "talven-ranking: %s\n", e.what());
        return 1;
    }
}
