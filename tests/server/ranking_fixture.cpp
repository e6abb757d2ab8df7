// The server's test fixture: the processes, the throwaway PostgreSQL and the HTTP calls.
#include "tests/server/ranking_fixture.h"
#include <atomic>
#include <chrono>
#include <pqxx/pqxx>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives each store test an empty database and talks to the server over HTTP. StoreTest::SetUp
// takes the store kind from the test parameter; for PostgreSQL, test_postgres runs a shell script
// through run_output once per process, and fresh_database creates a numbered database in that one
// server, which the destructor of g_postgres stops. Requests go through call, on which join,
// settled and whole_board are built.
std::string run_output(const std::string &command, int *status) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A command that exits with 3 gives 3; one killed by a signal gives -1, as a failed popen
    // does.
    const int raw = pclose(p);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

struct Postgres {
    std::string dir, url;
    bool tried = false;
    ~Postgres() {
        if (!dir.empty()) {
            int status = 0;
            run_output("bash '" TALVEN_THROWAWAY_PG "' stop '" + dir + "' 2>&1", &status);
        }
    }
};
Postgres g_postgres;

} // namespace

const std::string &test_postgres(void) {
    if (!g_postgres.tried) {
        // Set before the attempt, so a failed start is remembered as an empty URL and not repeated
        // for each test.
        g_postgres.tried = true;
        const char *root = getenv("TMPDIR");
        std::string pattern = std::string(root && root[0] == '/' ? root : "/tmp") + "/talven-pg-XXXXXX";
        // mkdtemp writes the real name over the X's in place, so pattern names the directory from
        // here on.
        if (mkdtemp(pattern.data())) {
            int status = 0;
            const std::string url =
                run_output("bash '" TALVEN_THROWAWAY_PG "' start '" + pattern + "' 2>/dev/null", &status);
            // Kept even when the start failed, so that the destructor still runs stop on whatever
            // was left there.
            g_postgres.dir = pattern;
            if (status == 0)
                g_postgres.url = url;
        }
    }
    return g_postgres.url;
}

std::string fresh_database(const std::string &kind, const std::string &scratch) {
    if (kind == "sqlite")
        return "sqlite:" + scratch + "/ranking.db";
    static std::atomic<int> made{0};
    const std::string base = test_postgres();
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++made);
    pqxx::connection c(base);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction.
    pqxx::nontransaction t(c);
    t.exec("CREATE DATABASE " + name);
    // Only the database name changes: the part from '?' on is carried over. The base must contain
    // a '?', or substr throws.
    return "postgresql:///" + name + base.substr(base.find('?'));
}

httplib::Client RankingProcess::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(20, 0);
    c.set_write_timeout(20, 0);
    return c;
}

Answer call(httplib::Client &c, const std::string &method, const std::string &path, const std::string &body,
            const std::string &token, const char *type) {
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"    ? c.Get(path.c_str(), headers)
                        : method == "POST" ? c.Post(path.c_str(), headers, body, type)
                                           : c.Patch(path.c_str(), headers, body, type);
    Answer a;
    // With no response at all, status stays 0, which is no HTTP status.
    if (!r)
        return a;
    a.status = r->status;
    a.raw = r->body;
    // A body that is not JSON gives a discarded value and no exception; raw still holds the text.
    a.body = json::parse(r->body, nullptr, false);
    a.retry_after = r->get_header_value("Retry-After");
    return a;
}

Joined join(httplib::Client &c, const std::string &name) {
    const Answer a = call(c, "POST", "/api/v1/players", json{{"name", name}}.dump());
    EXPECT_EQ(a.status, 201) << name << ": " << a.raw;
    if (a.status != 201)
        return {};
    return Joined{a.body["id"], a.body["name"], a.body["token"]};
}

json settled(httplib::Client &c, const std::string &run_id) {
    // A thousand tries 20 ms apart wait about 20 seconds, plus the time of the requests; answers
    // other than 200 are tried again too.
    for (int i = 0; i < 1000; ++i) {
        const Answer a = call(c, "GET", "/api/v1/runs/" + run_id);
        if (a.status == 200 && a.body.value("status", "") != "queued")
            return a.body;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "run " << run_id << " was not verified in time";
    return json();
}

std::vector<json> whole_board(httplib::Client &c, const std::string &board) {
    std::vector<json> rows;
    // A board of 250 rows takes offsets 0, 100, 200 and 300; the empty page ends the loop.
    for (int offset = 0;; offset += 100) {
        const Answer a = call(c, "GET", "/api/v1/boards/" + board + "?limit=100&offset=" + std::to_string(offset));
        EXPECT_EQ(a.status, 200) << a.raw;
        if (a.status != 200 || a.body["rows"].empty())
            break;
        for (const json &r : a.body["rows"])
            rows.push_back(r);
    }
    return rows;
}

void StoreTest::SetUp() {
    ASSERT_TRUE(scratch_.made());
    // Has to come before fresh_database, which needs a running server to connect to.
    if (GetParam() == "postgresql" && test_postgres().empty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    db_ = fresh_database(GetParam(), scratch_.path());
}

std::string store_name(const ::testing::TestParamInfo<std::string> &info) { return info.param; }
