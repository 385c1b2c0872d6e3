#include "engine/io/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// ICMP message types of an echo: request and reply, for each family.
constexpr std::uint8_t kEchoRequestV4 = 8, kEchoReplyV4 = 0;
constexpr std::uint8_t kEchoRequestV6 = 128, kEchoReplyV6 = 129;
// Header (type, code, checksum, identifier, sequence) then our 8-byte token.
constexpr size_t kHeaderBytes = 8, kPacketBytes = kHeaderBytes + 8;

long long RealtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string ErrnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// Each echo of the process gets its own sequence number, so a late reply to an
// earlier echo is never read as the answer to a later one.
std::atomic<unsigned> nextSequence{1};

}  // namespace

IcmpEcho::IcmpEcho(const std::string& address, double timeoutSeconds) : address_(address) {
    Send(timeoutSeconds);
}

IcmpEcho::IcmpEcho(NoSend, std::string address) : address_(std::move(address)) {}

IcmpEcho::~IcmpEcho() { Close(); }

void IcmpEcho::Send(double timeoutSeconds) {
    sockaddr_storage peer{};
    socklen_t peerLen = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&peer);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
    // Literals only: inet_pton never consults a resolver.
    if (inet_pton(AF_INET, address_.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        peerLen = sizeof *v4;
    } else if (inet_pton(AF_INET6, address_.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        peerLen = sizeof *v6;
        v6_ = true;
    } else {
        Fail("not a numeric IPv4 or IPv6 address");
        return;
    }

    fd_ = socket(v6_ ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC,
                 v6_ ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP});
    if (fd_ < 0) {
        // EACCES: this group may not open ping sockets (net.ipv4.ping_group_range).
        Fail(ErrnoText("ping socket refused", errno));
        return;
    }
    // Receive times stamped by the kernel, so the round trip does not include
    // the wait until the owner next polls.
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // A connected socket hears only from this peer.
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&peer), peerLen) != 0) {
        Fail(ErrnoText("connect", errno));
        return;
    }

    sequence_ = static_cast<unsigned short>(nextSequence.fetch_add(1));
    token_ = static_cast<unsigned long long>(RealtimeNs()) ^ (reinterpret_cast<std::uintptr_t>(this) << 16);
    unsigned char packet[kPacketBytes] = {};
    packet[0] = v6_ ? kEchoRequestV6 : kEchoRequestV4;
    // Code, checksum and identifier stay 0: the kernel fills the identifier
    // with the socket's own and computes the checksum.
    packet[6] = static_cast<unsigned char>(sequence_ >> 8);
    packet[7] = static_cast<unsigned char>(sequence_ & 0xff);
    std::memcpy(packet + kHeaderBytes, &token_, sizeof token_);

    sentAt_ = std::chrono::steady_clock::now();
    sentAtRealtimeNs_ = RealtimeNs();
    deadline_ = sentAt_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
    if (send(fd_, packet, sizeof packet, 0) != static_cast<ssize_t>(sizeof packet)) {
        Fail(ErrnoText("send", errno));
        return;
    }
}

bool IcmpEcho::isDone() {
    if (done_) return true;
    if (ReadReplies()) {
        done_ = true;
        Close();
        return true;
    }
    if (!done_ && std::chrono::steady_clock::now() >= deadline_) Fail("no reply");
    return done_;
}

bool IcmpEcho::ReadReplies() {
    for (;;) {
        unsigned char buffer[512];
        alignas(cmsghdr) char control[128];
        iovec iov{buffer, sizeof buffer};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(fd_, &msg, MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR) continue;
            // An ICMP error from the way (unreachable, refused) ends the echo.
            if (errno != EAGAIN && errno != EWOULDBLOCK) Fail(ErrnoText("receive", errno));
            return false;
        }
        if (static_cast<size_t>(got) < kPacketBytes) continue;
        if (buffer[0] != (v6_ ? kEchoReplyV6 : kEchoReplyV4) || buffer[1] != 0) continue;
        const unsigned short sequence = static_cast<unsigned short>((buffer[6] << 8) | buffer[7]);
        unsigned long long token = 0;
        std::memcpy(&token, buffer + kHeaderBytes, sizeof token);
        if (sequence != sequence_ || token != token_) continue;

        long long roundTripNs = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_TIMESTAMPNS) {
                timespec ts{};
                std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
                roundTripNs =
                    static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec - sentAtRealtimeNs_;
            }
        // No stamp, or the wall clock was set back meanwhile: measure on the steady clock.
        if (roundTripNs < 0)
            roundTripNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - sentAt_)
                              .count();
        const long long ms = roundTripNs / 1000000;
        timeMs_ = ms > 1000000000LL ? 1000000000 : static_cast<int>(ms);
        return true;
    }
}

void IcmpEcho::Fail(const std::string& why) {
    error_ = why;
    timeMs_ = kFailed;
    done_ = true;
    Close();
    Debug::Log("IcmpEcho " + address_ + ": " + why);
}

void IcmpEcho::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace engine
