// The server's test fixture: talven-ranking run as its own process on 127.0.0.1 against a fresh
// SQLite file or a fresh database of a throwaway PostgreSQL that the tests start and stop.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <vector>
#include "tests/server/ranking_process.h"
#include "tests/support/scratch_dir.h"

using nlohmann::json;

// The PostgreSQL of this test process, started on first use and stopped at its end; empty
// when PostgreSQL is not installed.
const std::string &test_postgres(void);
// A new, empty database URL of the kind ("sqlite" or "postgresql").
std::string fresh_database(const std::string &kind, const std::string &scratch);

struct Answer {
    int status = 0;
    json body;
    std::string raw;
    std::string retry_after;
};

Answer call(httplib::Client &c, const std::string &method, const std::string &path, const std::string &body = "",
            const std::string &token = "", const char *type = "application/json");

struct Joined {
    std::string id, name, token;
};
Joined join(httplib::Client &c, const std::string &name);
// A run's view once it is no longer queued (waits a bounded time).
json settled(httplib::Client &c, const std::string &run_id);
// Every row of a board, fetched a hundred at a time.
std::vector<json> whole_board(httplib::Client &c, const std::string &board);

// The store kind a parameterised test runs on, skipping it when PostgreSQL is missing.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    ScratchDir scratch_{"talven-ranking-test"};
    std::string db_;
};

std::string store_name(const ::testing::TestParamInfo<std::string> &info);
