#include "common/HttpAnalyticsClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {

namespace {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

std::string NewSessionId() {
    std::random_device device;
    return fmt::format("{:08x}{:08x}", device(), device());
}

long long UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsUploadSettings AnalyticsUploadSettings::Load(const std::filesystem::path& file) {
    AnalyticsUploadSettings settings;
    if (!std::filesystem::exists(file)) return settings;
    std::string content;
    std::string error;
    if (!SaveFile::Read(file, 64 * 1024, content, error)) {
        engine::LogWarning("AnalyticsUploadSettings: " + error + ", events stay in the queue");
        return settings;
    }
    const auto json = nlohmann::json::parse(content, nullptr, false);
    const bool urlOk = json.is_object() && (!json.contains("collectorUrl") || json["collectorUrl"].is_string());
    const bool batchOk = json.is_object() && (!json.contains("batchSize") || json["batchSize"].is_number_unsigned());
    if (!urlOk || !batchOk) {
        engine::LogWarning("AnalyticsUploadSettings: " + file.string() +
                           " is not {\"collectorUrl\": text, \"batchSize\": number}, events stay in the queue");
        return settings;
    }
    settings.collectorUrl = json.value("collectorUrl", "");
    settings.batchSize = json.value("batchSize", settings.batchSize);
    return settings;
}

// The multi handle lives with the client; one batch is in flight at a time.
struct HttpAnalyticsClient::Http {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t sentCount = 0;
    std::size_t droppedBefore = 0;  // the queue's dropped count when the batch left

    Http() : multi(curl_multi_init()) {}
    ~Http() {
        EndTransfer();
        if (multi) curl_multi_cleanup(multi);
    }
    void EndTransfer() {
        if (easy) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        if (headers) {
            curl_slist_free_all(headers);
            headers = nullptr;
        }
        body.clear();
        sentCount = 0;
    }
};

HttpAnalyticsClient::HttpAnalyticsClient(std::filesystem::path queueFile, AnalyticsUploadSettings settings)
    : _settings(std::move(settings)), _queue(std::move(queueFile), _settings.maxQueueBytes) {
    _settings.batchSize = std::max<std::size_t>(_settings.batchSize, 1);
    // What an earlier run left goes out as soon as the client may send.
    _batchDue = Clock::now();
    _retryAt = _batchDue;
}

HttpAnalyticsClient::~HttpAnalyticsClient() = default;

void HttpAnalyticsClient::SetEnabledEventSubmission(bool enabled) { _enabled = enabled; }

void HttpAnalyticsClient::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _session = NewSessionId();
    if (_settings.collectorUrl.empty()) return;
    EnsureCurlInitialised();
    _http = std::make_unique<Http>();
    if (!_http->multi) {
        engine::LogError("HttpAnalyticsClient: could not set up HTTP, events stay in the queue");
        _http.reset();
    }
}

void HttpAnalyticsClient::AddDesignEvent(std::string_view eventName) {
    if (!_enabled || !_initialized) return;
    const nlohmann::json event = {
        {"name", eventName}, {"session", _session}, {"seq", ++_sequence}, {"time", UnixMilliseconds()}};
    const bool wasEmpty = _queue.Empty();
    _queue.Append(event.dump());
    if (wasEmpty) _batchDue = Clock::now() + _settings.batchDelay;
}

bool HttpAnalyticsClient::uploading() const { return _http && _http->easy; }

bool HttpAnalyticsClient::UploadDue(Clock::time_point now) const {
    if (!_enabled || !_http || uploading() || _queue.Empty() || now < _retryAt) return false;
    return _queue.Size() >= _settings.batchSize || now >= _batchDue;
}

void HttpAnalyticsClient::Poll() {
    if (!_http) return;
    if (UploadDue(Clock::now())) StartUpload();
    if (!uploading()) return;

    int running = 0;
    curl_multi_perform(_http->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_http->multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != _http->easy) continue;
        const CURLcode result = message->data.result;
        long status = 0;
        curl_easy_getinfo(_http->easy, CURLINFO_RESPONSE_CODE, &status);
        if (result != CURLE_OK)
            FinishUpload(false, curl_easy_strerror(result));
        else if (status < 200 || status > 299)
            FinishUpload(false, fmt::format("the collector answered {}", status));
        else
            FinishUpload(true, {});
        break;
    }
}

void HttpAnalyticsClient::StartUpload() {
    const auto batch = _queue.Front(_settings.batchSize);
    Http& http = *_http;
    http.body = "{\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) http.body += ',';
        http.body += batch[i];
    }
    http.body += "]}";
    http.sentCount = batch.size();
    http.droppedBefore = _queue.droppedCount();

    http.easy = curl_easy_init();
    if (!http.easy) {
        FinishUpload(false, "could not make a request");
        return;
    }
    http.headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(http.easy, CURLOPT_URL, _settings.collectorUrl.c_str());
    curl_easy_setopt(http.easy, CURLOPT_HTTPHEADER, http.headers);
    curl_easy_setopt(http.easy, CURLOPT_POSTFIELDS, http.body.c_str());
    curl_easy_setopt(http.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(http.body.size()));
    curl_easy_setopt(http.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.requestTimeout.count()));
    curl_easy_setopt(http.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(http.easy, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(http.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_multi_add_handle(http.multi, http.easy);
}

void HttpAnalyticsClient::FinishUpload(bool accepted, const std::string& problem) {
    const std::size_t sent = _http->sentCount;
    // Events of the batch that the cap pushed out meanwhile are gone from the front already.
    const std::size_t droppedMeanwhile = _queue.droppedCount() - _http->droppedBefore;
    _http->EndTransfer();
    const auto now = Clock::now();
    if (accepted) {
        _failures = 0;
        if (sent > droppedMeanwhile) _queue.RemoveFront(sent - droppedMeanwhile);
        _retryAt = now;
        _batchDue = now;  // a backlog goes out batch after batch
        return;
    }
    ++_failures;
    const std::chrono::milliseconds doubled = _settings.retryDelay * (1LL << std::min(_failures - 1, 20));
    const auto delay = std::min(doubled, _settings.maxRetryDelay);
    _retryAt = now + delay;
    engine::LogWarning(fmt::format("HttpAnalyticsClient: upload of {} event(s) failed ({}), retrying in {} s", sent,
                                   problem, std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
}

}  // namespace quobble
