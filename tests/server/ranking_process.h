// talven-ranking run as a process of its own on 127.0.0.1 for the tests, on a fixed clock.
#pragma once
#include <httplib.h>
#include <signal.h>
#include <stdint.h>
#include <string>
#include <sys/types.h>
#include <vector>

// The same start of every test's server clock: 2026-03-14 09:26:53 UTC.
constexpr int64_t TEST_CLOCK_START = 1773480413;

class RankingProcess {
public:
    ~RankingProcess() { stop(SIGKILL); }
    // Starts it with --db, --listen 127.0.0.1:0, a fixed clock and these extra options; true
    // once it says where it listens.
    bool start(const std::string &db, const std::vector<std::string> &extra, const std::string &log_dir);
    // Sends sig and waits; the exit status (128 + signal for a killed one), -1 when not running.
    int stop(int sig);
    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    httplib::Client client() const; // with the HTTP calls, in ranking_fixture.cpp

private:
    pid_t pid_ = -1;
    int port_ = 0;
};
