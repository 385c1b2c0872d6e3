#pragma once
// One ICMP echo ("ping") to a numeric IPv4 or IPv6 address, for connectivity
// checks. The address is parsed as a literal only (no name is ever resolved)
// and the echo goes out on the kernel's unprivileged datagram ICMP socket,
// never through a shell or a ping program. Where the system does not allow
// those sockets (net.ipv4.ping_group_range), the echo fails at once.
//
// Created by whoever needs an answer; the constructor sends the echo and
// returns at once. The owner then polls `isDone()` (main thread, once a frame
// is plenty); nothing blocks. The echo owns its socket and closes it when it
// finishes or is destroyed. Not thread-safe: one owner polls it.
#include <chrono>
#include <string>

namespace engine {

class IcmpEcho {
public:
    // `time()` of an echo that failed or has no reply (yet).
    static constexpr int kFailed = -1;
    // How long an echo waits for its reply before it reports failure, seconds of wall time.
    static constexpr double kDefaultTimeoutSeconds = 2.0;

    // Parses `address` and sends one echo request to it. Failures (not a
    // numeric address, the socket refused, the send failed) finish the echo at
    // once with time kFailed and a reason in `error()`.
    explicit IcmpEcho(const std::string& address, double timeoutSeconds = kDefaultTimeoutSeconds);
    virtual ~IcmpEcho();
    IcmpEcho(const IcmpEcho&) = delete;
    IcmpEcho& operator=(const IcmpEcho&) = delete;

    // Reads a waiting reply without blocking. True once the echo is over: a
    // reply came back, or it failed, or its timeout passed without a reply.
    virtual bool isDone();
    // Round trip of the reply in whole milliseconds (rounded down), or kFailed.
    virtual int time() const { return timeMs_; }
    // Why the echo failed; empty while it runs and after a reply.
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }

protected:
    // For stand-ins that script their answer: no socket, nothing sent.
    struct NoSend {};
    IcmpEcho(NoSend, std::string address);

private:
    void Send(double timeoutSeconds);
    void Fail(const std::string& why);
    void Close();
    // Reads every datagram waiting on the socket; true when one was our reply.
    bool ReadReplies();

    std::string address_;
    std::string error_;
    int fd_ = -1;
    bool v6_ = false;
    bool done_ = false;
    int timeMs_ = kFailed;
    unsigned short sequence_ = 0;
    unsigned long long token_ = 0;  // payload that marks our own reply
    std::chrono::steady_clock::time_point sentAt_, deadline_;
    long long sentAtRealtimeNs_ = 0;  // the kernel stamps replies on the real-time clock
};

}  // namespace engine
