#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

#include "common/HttpPost.h"

namespace quobble {
namespace {

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// The multi handle lives with the poster; one transfer is in flight at a time.
class CurlPost : public HttpPost {
public:
    CurlPost() : multi_(curl_multi_init()) {}
    ~CurlPost() override {
        EndTransfer();
        if (multi_) curl_multi_cleanup(multi_);
    }
    bool ready() const { return multi_ != nullptr; }

    bool Start(const std::string& url, std::string body, std::chrono::milliseconds timeout, std::string& problem) override {
        body_ = std::move(body);
        easy_ = curl_easy_init();
        if (!easy_) {
            problem = "could not make a request";
            return false;
        }
        headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, DiscardBody);
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_multi_add_handle(multi_, easy_);
        return true;
    }

    bool busy() const override { return easy_ != nullptr; }

    std::optional<Answer> Poll() override {
        if (!easy_) return std::nullopt;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
            const CURLcode result = message->data.result;
            long status = 0;
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
            Answer answer;
            if (result != CURLE_OK)
                answer.problem = curl_easy_strerror(result);
            else if (status < 200 || status > 299)
                answer.problem = fmt::format("the collector answered {}", status);
            else
                answer.accepted = true;
            EndTransfer();
            return answer;
        }
        return std::nullopt;
    }

private:
    void EndTransfer() {
        if (easy_) {
            curl_multi_remove_handle(multi_, easy_);
            curl_easy_cleanup(easy_);
            easy_ = nullptr;
        }
        if (headers_) {
            curl_slist_free_all(headers_);
            headers_ = nullptr;
        }
        body_.clear();
    }

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string body_;
};

}  // namespace

std::unique_ptr<HttpPost> HttpPost::Create() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto post = std::make_unique<CurlPost>();
    if (!post->ready()) return nullptr;
    return post;
}

}  // namespace quobble
