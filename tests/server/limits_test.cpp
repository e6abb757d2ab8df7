// The server's limits on both stores: rate limits by token and by address, the bounded queue, a
// client that stalls mid-body, and SIGTERM: requests in hand answered, queued runs kept for the
// next start.
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "tests/server/ranking_fixture.h"
#include "tests/support/made_battle.h"

namespace {

using LimitTest = StoreTest;

std::string battle(uint64_t seed) {
    const std::vector<uint8_t> b = made_battle_bytes(seed);
    return std::string(b.begin(), b.end());
}

Answer submit(httplib::Client &c, const std::string &bytes, const std::string &token) {
    return call(c, "POST", "/api/v1/runs", bytes, token, "application/octet-stream");
}

} // namespace

TEST_P(LimitTest, TokensAndAddressesAreRateLimitedWithRetryAfter) {
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {"--rate-token", "3", "--rate-address", "12"}, scratch_.path()));
    httplib::Client c = server.client();
    std::vector<std::string> battles; // made first: the address's allowance refills with time
    for (uint64_t s = 1; s <= 5; ++s)
        battles.push_back(battle(s));
    const Joined p = join(c, "QUICK"), q = join(c, "OTHER");
    for (size_t s = 0; s < 3; ++s)
        EXPECT_EQ(submit(c, battles[s], p.token).status, 202);
    const Answer limited = submit(c, battles[3], p.token);
    EXPECT_EQ(limited.status, 429) << limited.raw;
    EXPECT_GE(atoi(limited.retry_after.c_str()), 1);
    EXPECT_NE(limited.body.value("error", "").find("token"), std::string::npos);
    EXPECT_EQ(submit(c, battles[4], q.token).status, 202); // another token goes on
    // Joins, reads and submissions all count for the address: 12 a minute in all.
    int answered = 0;
    Answer last;
    for (int i = 0; i < 12 && (last = call(c, "GET", "/api/v1/boards/all")).status == 200; ++i)
        ++answered;
    EXPECT_EQ(answered, 12 - 7);
    EXPECT_EQ(last.status, 429);
    EXPECT_NE(last.body.value("error", "").find("address"), std::string::npos) << last.raw;
    EXPECT_FALSE(last.retry_after.empty());
    EXPECT_EQ(call(c, "GET", "/healthz").status, 200); // health is never limited
}

TEST_P(LimitTest, AFullQueueAnswers503AndSIGTERMKeepsQueuedRunsForTheNextStart) {
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {"--no-worker", "--queue-max", "2", "--rate-token", "0"}, scratch_.path()));
    httplib::Client c = server.client();
    const Joined p = join(c, "QUEUE");
    const Answer one = submit(c, battle(11), p.token), two = submit(c, battle(12), p.token);
    ASSERT_EQ(one.status, 202);
    ASSERT_EQ(two.status, 202);
    const Answer full = submit(c, battle(13), p.token);
    EXPECT_EQ(full.status, 503) << full.raw;
    EXPECT_FALSE(full.retry_after.empty());
    EXPECT_EQ(call(c, "GET", "/api/v1/runs/" + one.body["id"].get<std::string>()).body["status"], "queued");
    EXPECT_EQ(server.stop(SIGTERM), 0);
    // With a worker the runs taken before the stop are verified.
    ASSERT_TRUE(server.start(db_, {"--queue-max", "2"}, scratch_.path()));
    httplib::Client again = server.client();
    EXPECT_EQ(settled(again, one.body["id"])["status"], "verified");
    EXPECT_EQ(settled(again, two.body["id"])["status"], "verified");
}

// A client that sends its headers and part of a body, then nothing: cut off after the read
// timeout, while others are served.
TEST_P(LimitTest, AStalledBodyIsCutOff) {
    RankingProcess server;
    ASSERT_TRUE(server.start(db_, {"--read-timeout", "1"}, scratch_.path()));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(server.port()));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    const std::string head = "POST /api/v1/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n"
                             "Content-Type: application/octet-stream\r\n\r\nTLVRPLAY";
    ASSERT_EQ(send(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    httplib::Client c = server.client();
    EXPECT_EQ(call(c, "GET", "/healthz").status, 200);
    timeval wait{10, 0}; // far beyond the server's second: a hang fails here, never blocks
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buf[512];
    ssize_t n;
    std::string reply;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0)
        reply.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(n, 0) << "the connection was not closed by the server";
    close(fd);
    EXPECT_EQ(call(c, "GET", "/healthz").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, LimitTest, ::testing::Values("sqlite", "postgresql"), store_name);
