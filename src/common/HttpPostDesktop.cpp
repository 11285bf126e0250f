/*
 * Sends the POST with a libcurl that is opened at run time. LoadCurl fills a table of function
 * pointers once per process; CurlPost::Start fetches that table and a multi handle on first use,
 * then sets up an easy handle for the request. The transfer moves only while Poll is called, and
 * when it has ended Poll turns the result into an Answer and EndTransfer releases what the request
 * held. Start replaces the request's handles without ending an earlier transfer, so call it only
 * when busy() is false.
 */
#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>
#include <type_traits>

#include "common/HttpPost.h"

namespace quobble {
namespace {

// Returning the full size tells libcurl that the data was taken; a smaller number would end the
// transfer with a write error. Without a callback libcurl would print the body to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl is loaded when the first request goes out, not at start: with what it pulls in (TLS,
// Kerberos, LDAP, some thirty libraries) it is 6 MB of the process, and most runs have no
// collector and never send.
struct Curl {
    // decltype takes only the types from curl's header, so no symbol is referenced and the program
    // need not link to the library.
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The library once per process, or nullptr with the reason.
const Curl* LoadCurl(std::string& problem) {
    static std::string error;
    // The initialiser runs once, so a failed load is not tried again: later calls get nullptr and
    // the reason kept in error.
    static const Curl* curl = []() -> const Curl* {
        void* library = nullptr;
        // The first name that opens is used. RTLD_NOW makes unresolved symbols fail here and not
        // in the middle of a transfer. The library stays open, because the pointers in the table
        // must remain valid.
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!library) {
            error = std::string("libcurl cannot be loaded: ") + dlerror();
            return nullptr;
        }
        static Curl api;
        bool complete = true;
        // The cast takes its type from the member passed in, so each pointer gets its own
        // signature. A missing function does not stop the others from being looked up; error then
        // names the last one missing.
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function) {
                error = std::string("libcurl lacks ") + name;
                complete = false;
            }
        };
        bind(api.global_init, "curl_global_init");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_info_read, "curl_multi_info_read");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.easy_strerror, "curl_easy_strerror");
        bind(api.slist_append, "curl_slist_append");
        bind(api.slist_free_all, "curl_slist_free_all");
        // global_init is called only when every function was found, as its pointer could be null
        // otherwise. The check on complete below keeps the name of a missing function from being
        // overwritten.
        if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            if (complete) error = "libcurl cannot start";
            return nullptr;
        }
        return &api;
    }();
    if (!curl) problem = error;
    return curl;
}

// The multi handle lives with the poster, made at its first request; one transfer is in flight at a
// time.
class CurlPost : public HttpPost {
public:
    // The easy handle has to leave the multi handle before that is cleaned up. If no request was
    // ever made, all the pointers are null and nothing is called through curl_.
    ~CurlPost() override {
        EndTransfer();
        if (multi_) curl_->multi_cleanup(multi_);
    }

    bool Start(const std::string& url, std::string body, std::chrono::milliseconds timeout, std::string& problem) override {
        if (!curl_ && !(curl_ = LoadCurl(problem))) return false;
        if (!multi_ && !(multi_ = curl_->multi_init())) {
            problem = "could not make a request";
            return false;
        }
        // libcurl does not copy the data given as CURLOPT_POSTFIELDS, so the body must stay in a
        // member, unchanged, until the transfer has ended.
        body_ = std::move(body);
        easy_ = curl_->easy_init();
        if (!easy_) {
            problem = "could not make a request";
            return false;
        }
        // The list is not copied either and is freed in EndTransfer; the URL is copied by libcurl
        // and need not outlive this call.
        headers_ = curl_->slist_append(nullptr, "Content-Type: application/json");
        curl_->easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_->easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.c_str());
        curl_->easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        // This limits the whole request, from connecting to the last byte of the answer.
        curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, DiscardBody);
        curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        // This only hands the request over; the data starts to move with the multi_perform in
        // Poll.
        curl_->multi_add_handle(multi_, easy_);
        return true;
    }

    bool busy() const override { return easy_ != nullptr; }

    std::optional<Answer> Poll() override {
        if (!easy_) return std::nullopt;
        int running = 0;
        // Does what can be done without waiting and returns, which is what keeps the frame from
        // blocking.
        curl_->multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
            // The result is copied out and the status read before EndTransfer, since both the
            // message and the easy handle are gone after it.
            const CURLcode result = message->data.result;
            long status = 0;
            curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
            Answer answer;
            // A failed transfer, such as a timeout or a refused connection, is reported with
            // curl's own text. Otherwise the status decides: 204 is accepted, and 302 is a problem
            // because redirects are not followed.
            if (result != CURLE_OK)
                answer.problem = curl_->easy_strerror(result);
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
    // Also runs when idle, hence the checks. The order matters: the easy handle leaves the multi
    // handle, then it is freed, and only then the headers and body it pointed to.
    void EndTransfer() {
        if (easy_) {
            curl_->multi_remove_handle(multi_, easy_);
            curl_->easy_cleanup(easy_);
            easy_ = nullptr;
        }
        if (headers_) {
            curl_->slist_free_all(headers_);
            headers_ = nullptr;
        }
        body_.clear();
    }

    const Curl* curl_ = nullptr;
    // Kept between requests, so that a later batch can reuse an open connection.
    CURLM* multi_ = nullptr;
    // Non-null exactly while a request is in flight; busy() and Poll rely on it.
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string body_;
};

}  // namespace

// Never nullptr here: a libcurl that cannot be loaded shows up as a failed Start.
std::unique_ptr<HttpPost> HttpPost::Create() { return std::make_unique<CurlPost>(); }

}  // namespace quobble
