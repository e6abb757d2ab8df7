// talven-ranking started, found listening, and stopped within bounded times.
#include "tests/server/ranking_process.h"
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the server as a child process: start spawns it and reads its standard output through a pipe
// until the line with its port has come, and stop signals it and collects its exit status. A pid_
// above 0 means there is a child still to be reaped; stop sets it back to -1, so the destructor's
// stop after an earlier one does nothing.
extern char **environ;

bool RankingProcess::start(const std::string &db, const std::vector<std::string> &extra, const std::string &log_dir) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    static int starts = 0;
    const std::string log = log_dir + "/server-" + std::to_string(++starts) + ".log";
    std::vector<std::string> args = {
        TALVEN_RANKING_BIN, "--db", db, "--listen", "127.0.0.1:0", "--clock-start", std::to_string(TEST_CLOCK_START)};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid_, TALVEN_RANKING_BIN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end open, a server that died early would never show as end of file
    // below.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return false;
    }
    std::string said;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string mark = "http://127.0.0.1:";
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        // Waits at most 100 ms, so the deadline is checked again even while the server is silent.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        said.append(buf, static_cast<size_t>(n));
        const size_t at = said.find(mark);
        // The newline shows that the number is complete: a read ending in :80 may be the start of
        // :8080.
        const size_t end = at == std::string::npos ? at : said.find('\n', at);
        if (end != std::string::npos) {
            port_ = atoi(said.c_str() + at + mark.size());
            break;
        }
    }
    close(out[0]);
    // After an early exit or 30 seconds without a port, the child is killed and reaped, so a
    // failed start leaves no process.
    if (port_ <= 0) {
        stop(SIGKILL);
        return false;
    }
    return true;
}

int RankingProcess::stop(int sig) {
    if (pid_ <= 0)
        return -1;
    kill(pid_, sig);
    int raw = 0;
    // Bounded: a server that does not stop in time is killed.
    for (int i = 0; i < 300 && waitpid(pid_, &raw, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The last of 300 waits of 20 ms, about 6 seconds in. SIGKILL cannot be caught, so a
        // blocking wait is acceptable here.
        if (i == 299) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &raw, 0);
        }
    }
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}
