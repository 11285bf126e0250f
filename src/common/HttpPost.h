#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace quobble {

// One JSON POST at a time that never blocks the frame: Start() sends it, Poll() (once a frame)
// answers once it has ended. The desktop sends it with libcurl, the browser with its fetch.
class HttpPost {
public:
    struct Answer {
        bool accepted = false;  // the server answered 2xx
        std::string problem;    // why not, for the log
    };

    // nullptr when HTTP cannot be set up here.
    static std::unique_ptr<HttpPost> Create();
    virtual ~HttpPost() = default;

    // False (with the problem in `problem`) when the request could not even be made.
    virtual bool Start(const std::string& url, std::string body, std::chrono::milliseconds timeout,
                       std::string& problem) = 0;
    virtual bool busy() const = 0;
    // The answer of the request in flight once it has ended; nothing while it runs or when idle.
    virtual std::optional<Answer> Poll() = 0;
};

}  // namespace quobble
