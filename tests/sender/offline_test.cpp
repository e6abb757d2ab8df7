// Without a server to reach, battles wait in the outbox: a pass reports a retry and keeps them,
// and the thread stops at once when asked to, whatever it was waiting for.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "runtime/sender/outbox.h"
#include "runtime/sender/sender.h"
#include "tests/support/scratch_dir.h"

namespace {

// A port on 127.0.0.1 that nothing listens on: taken from the system, then let go.
int closed_port(void) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &size) != 0)
        return -1;
    close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

TEST(SenderOffline, APassKeepsEveryBattleWhenTheServerCannotBeReached) {
    ScratchDir scratch("talven-sender");
    ASSERT_TRUE(scratch.made());
    const int port = closed_port();
    ASSERT_GT(port, 0);
    SenderState state;
    state.config = SenderConfig{"http://127.0.0.1:" + std::to_string(port), "SEA WOLF", scratch.path()};
    EXPECT_EQ(sender_pass(&state, nullptr), SENDER_DONE); // nothing waits: nothing is asked
    std::string why;
    ASSERT_TRUE(
        outbox_add(sender_outbox_dir(scratch.path()), "talven-20261225-101500-score-9.replay", {1, 2, 3}, &why));
    EXPECT_EQ(sender_pass(&state, nullptr), SENDER_RETRY);
    EXPECT_EQ(outbox_list(sender_outbox_dir(scratch.path())).size(), 1u);
}

TEST(SenderOffline, TheThreadStopsAndLeavesTheQueueOnDisk) {
    ScratchDir scratch("talven-sender");
    ASSERT_TRUE(scratch.made());
    const int port = closed_port();
    ASSERT_GT(port, 0);
    RankingSender *sender =
        sender_start(SenderConfig{"http://127.0.0.1:" + std::to_string(port), "SEA WOLF", scratch.path()});
    sender_queue(sender, "talven-20261225-101500-score-9.replay", {1, 2, 3});
    sender_queue(sender, "not a replay name", {1});
    const std::vector<std::string> notes = sender_take_notes(sender);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.back().find("cannot be queued"), std::string::npos) << notes.back();
    sender_stop(sender); // returns although the thread would wait long before its next try
    EXPECT_EQ(outbox_list(sender_outbox_dir(scratch.path())).size(), 1u);
}
