/*
 * Runs a small HTTP server on a thread of the test process and keeps what was posted to it. The
 * constructor opens the socket and starts Serve, which takes one connection at a time and hands it
 * to Answer; that reads the request, waits while the mode is Hold, records it and replies. The
 * test steers it with SetMode and looks at requests(), both under mutex_, and changed_ wakes a
 * held answer. A held request keeps later connections waiting until the mode changes or the
 * collector is destroyed.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP collector on 127.0.0.1 for the analytics client: it answers every POST as its mode
// says (accept with 200, fail with 500, or hold the request until released) and records the bodies.
class LocalCollector {
public:
    enum class Mode { Accept, Fail, Hold };
    struct Request {
        std::string body;
        int status;  // 0: held and never answered
    };

    LocalCollector() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so collectors do not compete for a fixed one.
        // getsockname then reads back which it was, for url().
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // stopping_ is set under the lock so that a held Answer cannot miss it between testing its
    // condition and falling asleep. The listener is closed only after the join, because Serve
    // polls it until then.
    ~LocalCollector() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
    void SetMode(Mode mode) {
        {
            std::lock_guard lock(mutex_);
            mode_ = mode;
        }
        changed_.notify_all();
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    bool holding() const { return holding_; }

private:
    void Serve() {
        while (true) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to the stopping_ test even when nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t contentLength = 0;
        while (true) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
            // A request may arrive in several pieces, so reading goes on until the headers, the 4
            // bytes of the blank line and the announced body are there: with headerEnd 100 and a
            // length of 20, that is 124 bytes. Without a Content-Length the body counts as empty.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const auto at = data.find("Content-Length: ");
                if (at != std::string::npos && at < headerEnd) contentLength = std::stoul(data.substr(at + 16));
            }
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        }
        Request request{data.substr(headerEnd + 4, contentLength), 0};

        std::unique_lock lock(mutex_);
        holding_ = mode_ == Mode::Hold;
        // The wait gives up the mutex while it sleeps, so SetMode and requests() keep working
        // during a hold.
        changed_.wait(lock, [&] { return mode_ != Mode::Hold || stopping_; });
        const bool wasHeld = holding_;
        holding_ = false;
        if (stopping_) return;
        // A held request is answered only after the client gave up on it: record it as unanswered.
        request.status = wasHeld ? 0 : (mode_ == Mode::Accept ? 200 : 500);
        // Recorded before the reply is sent, so a client that has its answer can rely on the
        // request being in the list.
        requests_.push_back(request);
        lock.unlock();
        if (wasHeld) return;
        // MSG_NOSIGNAL in the send below turns a connection the client has already closed into an
        // error return; otherwise SIGPIPE would end the whole test process.
        const std::string reply = request.status == 200
                                      ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"
                                      : "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Mode mode_ = Mode::Accept;
    bool stopping_ = false;
    std::atomic<bool> holding_{false};
    std::vector<Request> requests_;
};

}  // namespace testing_support
