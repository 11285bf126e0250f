/*
 * Sends the POST with the browser's fetch and reports its end through polling. QuobbleFetchStart
 * keeps a state object for each request on the page under a number, and FetchPost holds that
 * number until QuobbleFetchPoll tells it the outcome. The request itself advances in the browser's
 * event loop, between the game's calls.
 */
#include <emscripten.h>
#include <fmt/format.h>

#include "common/HttpPost.h"

// The browser's fetch runs the request; the page keeps its state until the game has read the end.
EM_JS(int, QuobbleFetchStart, (const char* url, const char* body, int timeoutMs), {
    const all = Module.quobbleFetches = Module.quobbleFetches || {next : 1};
    const id = all.next++;
    const state = {done : false, status : 0};
    all[id] = state;
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    fetch(UTF8ToString(url), {
        method : 'POST',
        headers : {'Content-Type' : 'application/json'},
        body : UTF8ToString(body),
        signal : controller.signal
    })
        .then(r => { state.status = r.status; })
        .catch(() => { state.status = 0; })
        .finally(() => { clearTimeout(timer); state.done = true; });
    return id;
});

// -1 while it runs, 0 when no answer came (offline, refused, timed out), else the HTTP status.
EM_JS(int, QuobbleFetchPoll, (int id), {
    const state = Module.quobbleFetches && Module.quobbleFetches[id];
    if (!state) return 0;
    if (!state.done) return -1;
    delete Module.quobbleFetches[id];
    return state.status;
});

namespace quobble {
namespace {

class FetchPost : public HttpPost {
public:
    bool Start(const std::string& url, std::string body, std::chrono::milliseconds timeout, std::string&) override {
        // Both texts are copied into JavaScript strings during this call, so body may go when
        // Start returns.
        id_ = QuobbleFetchStart(url.c_str(), body.c_str(), static_cast<int>(timeout.count()));
        // A request that cannot be sent shows up later as status 0 in Poll, not here.
        return true;
    }
    bool busy() const override { return id_ != 0; }
    std::optional<Answer> Poll() override {
        if (!id_) return std::nullopt;
        const int status = QuobbleFetchPoll(id_);
        if (status < 0) return std::nullopt;
        // The page forgets a request once its end has been read, so the number is dropped at once;
        // asking again would give 0, as if no answer had come.
        id_ = 0;
        Answer answer;
        if (status == 0)
            answer.problem = "the browser got no answer from the collector";
        else if (status < 200 || status > 299)
            answer.problem = fmt::format("the collector answered {}", status);
        else
            answer.accepted = true;
        return answer;
    }

private:
    // 0 means idle, which works because the page counts its requests from 1.
    int id_ = 0;
};

}  // namespace

std::unique_ptr<HttpPost> HttpPost::Create() { return std::make_unique<FetchPost>(); }

}  // namespace quobble
