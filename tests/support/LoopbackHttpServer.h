#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that downloads:
// created by a test, it binds an ephemeral port and answers on its own
// threads (one listener, one per connection, so a stalled reply never holds
// up another) with the response scripted for each path, until it is
// destroyed. Every reply closes its connection. Unscripted paths get 404.
//
//   testkit::LoopbackHttpServer server;
//   server.Serve("/a.json", {.body = "{}"});
//   server.Serve("/old", testkit::LoopbackHttpServer::Redirect("/a.json"));
//   fetch(server.Url("/a.json"));
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body{};
        std::vector<std::pair<std::string, std::string>> headers{};  // besides Content-Length and Connection
        double delaySeconds = 0;                                     // wait before the status line
        bool stall = false;          // read the request, then never answer (until the server goes)
        size_t extraBytes = 0;       // after `body`, this many more bytes ('x'), sent in 64 KiB pieces
        bool announceLength = true;  // send Content-Length (else the body ends when the connection closes)
    };

    // A redirect to `location`: another path here ("/x", made absolute) or any address.
    static Response Redirect(std::string location, int status = 302) {
        Response r;
        r.status = status;
        r.headers.push_back({"Location", std::move(location)});
        return r;
    }

    LoopbackHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0) throw std::runtime_error("loopback server: no socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(listener_);
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
        }
        port_ = ntohs(addr.sin_port);
        accepter_ = std::thread([this] { Accept(); });
    }

    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        accepter_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& t : connections) t.join();
        ::close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Scripts (or replaces) the reply for `path` (without the query). Any thread.
    void Serve(const std::string& path, Response response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }
    // Requests received for `path`, answered or not.
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    // Connections being answered now (a stalled one counts until the server goes).
    int active() const { return active_.load(); }

private:
    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }
    // Waits up to `seconds`; false when the server is stopping.
    bool Sleep(double seconds) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

    void Accept() {
        while (!Stopping()) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] {
                ++active_;
                Answer(fd);
                --active_;
                ::close(fd);
            });
        }
    }

    // Reads the request head (to the blank line, 64 KiB at most); the path of its request line.
    bool ReadPath(int fd, std::string& path) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (head.size() > 65536 || Stopping()) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            head.append(buffer, static_cast<size_t>(n));
        }
        const size_t sp1 = head.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
        if (sp2 == std::string::npos) return false;
        path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        path = path.substr(0, path.find('?'));
        return true;
    }

    bool Send(int fd, const char* data, size_t size) {
        while (size > 0) {
            if (Stopping()) return false;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;  // the client went away (a cap or a timeout on its side)
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void Answer(int fd) {
        std::string path;
        if (!ReadPath(fd, path)) return;
        Response r;
        {
            std::lock_guard lock(mutex_);
            ++hits_[path];
            auto it = routes_.find(path);
            if (it != routes_.end())
                r = it->second;
            else
                r.status = 404, r.body = "not found";
        }
        if (r.stall) {
            Sleep(1e9);
            return;
        }
        if (r.delaySeconds > 0 && !Sleep(r.delaySeconds)) return;
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
        for (auto& [name, value] : r.headers) {
            std::string v = value;
            if (name == "Location" && v.starts_with("/")) v = Url(v);
            head += name + ": " + v + "\r\n";
        }
        if (r.announceLength)
            head += "Content-Length: " + std::to_string(r.body.size() + r.extraBytes) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!Send(fd, head.data(), head.size()) || !Send(fd, r.body.data(), r.body.size())) return;
        const std::string piece(64 * 1024, 'x');
        for (size_t left = r.extraBytes; left > 0;) {
            const size_t n = std::min(left, piece.size());
            if (!Send(fd, piece.data(), n)) return;
            left -= n;
        }
        ::shutdown(fd, SHUT_WR);
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 301:
                return "Moved Permanently";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread accepter_;
    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Response> routes_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
    std::atomic<int> active_{0};
};

}  // namespace testkit
