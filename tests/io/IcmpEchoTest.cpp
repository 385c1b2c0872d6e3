// The ICMP echo: numeric addresses only, never a name lookup; a loopback
// echo answers where the kernel allows unprivileged ping sockets, and a
// refused socket fails at once instead of waiting out its time.
#include "engine/io/IcmpEcho.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Debug.h"

namespace {

using engine::IcmpEcho;

// Whether this process may open a datagram ICMP socket of the family
// (net.ipv4.ping_group_range covers both families).
bool PingSocketsAllowed(int family) {
    const int fd = socket(family, SOCK_DGRAM, family == AF_INET6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP});
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Polls like a frame loop would, for at most `seconds` of wall time.
bool PollUntilDone(IcmpEcho& echo, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!echo.isDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class IcmpEchoTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetQuiet(true); }
    void TearDown() override { engine::Debug::SetQuiet(false); }
};

TEST_F(IcmpEchoTest, AnythingButANumericAddressFailsAtOnceWithoutALookup) {
    // "localhost" would resolve to the loopback, which answers: a reply here
    // would mean a name was looked up.
    for (const char* address : {"localhost", "", "8.8.8", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1.2.3.4/24",
                                "::1::", "example.com", "127.0.0.1%lo", "0x7f.0.0.1"}) {
        SCOPED_TRACE(address);
        IcmpEcho echo(address);
        EXPECT_TRUE(echo.isDone());
        EXPECT_EQ(echo.time(), IcmpEcho::kFailed);
        EXPECT_EQ(echo.error(), "not a numeric IPv4 or IPv6 address");
    }
}

TEST_F(IcmpEchoTest, LoopbackAnswersWithItsRoundTrip) {
    for (const auto& [address, family] : {std::pair{"127.0.0.1", AF_INET}, std::pair{"::1", AF_INET6}}) {
        SCOPED_TRACE(address);
        if (!PingSocketsAllowed(family)) {
            std::cout << "ping sockets refused here (net.ipv4.ping_group_range): " << address
                      << " not sent\n";
            continue;
        }
        IcmpEcho echo(address);
        ASSERT_TRUE(PollUntilDone(echo, 3.0));
        EXPECT_EQ(echo.error(), "");
        EXPECT_GE(echo.time(), 0);
        EXPECT_LT(echo.time(), 100);  // the loopback answers at once
        EXPECT_TRUE(echo.isDone());   // stays finished, with the same answer
    }
    if (!PingSocketsAllowed(AF_INET)) GTEST_SKIP() << "the kernel refuses unprivileged ping sockets";
}

TEST_F(IcmpEchoTest, ARefusedSocketFailsAtOnce) {
    if (PingSocketsAllowed(AF_INET)) GTEST_SKIP() << "the kernel allows unprivileged ping sockets";
    IcmpEcho echo("127.0.0.1");
    EXPECT_TRUE(echo.isDone());
    EXPECT_EQ(echo.time(), IcmpEcho::kFailed);
    EXPECT_NE(echo.error().find("ping socket refused"), std::string::npos) << echo.error();
}

TEST_F(IcmpEchoTest, NoReplyFailsWhenItsTimeIsUp) {
    if (!PingSocketsAllowed(AF_INET)) GTEST_SKIP() << "the kernel refuses unprivileged ping sockets";
    // A documentation-only address (TEST-NET-1): nothing answers it; with no
    // route the send fails at once instead, which is a failure too.
    IcmpEcho echo("192.0.2.1", 0.05);
    ASSERT_TRUE(PollUntilDone(echo, 3.0));
    EXPECT_EQ(echo.time(), IcmpEcho::kFailed);
    EXPECT_FALSE(echo.error().empty());
}

}  // namespace
