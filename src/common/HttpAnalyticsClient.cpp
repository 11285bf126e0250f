/*
 * Turns design events into JSON lines in a queue and posts them to a collector in batches, one
 * request at a time. AddDesignEvent only appends to the queue; Poll starts a batch when UploadDue
 * allows it and passes the outcome to FinishUpload, which either removes the sent events from the
 * front or sets a later retry. Initialize must have run before events are taken or sent, and
 * submission must be enabled for both. Two times steer the sending: _batchDue lets a partly filled
 * batch go, and _retryAt holds back everything after a failure.
 */
#include "common/HttpAnalyticsClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "common/HttpPost.h"
#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {

namespace {

// Two draws, each padded to eight hex digits, give an id with a fixed length of sixteen.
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
    if (!SaveFile::Exists(file)) return settings;
    std::string content;
    std::string error;
    if (!SaveFile::Read(file, 64 * 1024, content, error)) {
        engine::LogWarning("AnalyticsUploadSettings: " + error + ", events stay in the queue");
        return settings;
    }
    // With exceptions off, damaged text gives a discarded value; is_object() is false for it, so
    // it ends in the warning below.
    const auto json = nlohmann::json::parse(content, nullptr, false);
    const bool urlOk = json.is_object() && (!json.contains("collectorUrl") || json["collectorUrl"].is_string());
    // A negative or fractional batchSize is refused here, while 0 passes and is raised to 1 by the
    // constructor.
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

// The batch in flight: one at a time.
struct HttpAnalyticsClient::Http {
    std::unique_ptr<HttpPost> post;
    // The number of events really taken from the queue, which can be below batchSize.
    std::size_t sentCount = 0;
    std::size_t droppedBefore = 0;  // the queue's dropped count when the batch left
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
    // Without a collector _http stays null, which keeps UploadDue false and makes Poll return at
    // once, while events are still queued.
    if (_settings.collectorUrl.empty()) return;
    _http = std::make_unique<Http>();
    _http->post = HttpPost::Create();
    if (!_http->post) {
        engine::LogError("HttpAnalyticsClient: could not set up HTTP, events stay in the queue");
        _http.reset();
    }
}

void HttpAnalyticsClient::AddDesignEvent(std::string_view eventName) {
    if (!_enabled || !_initialized) return;
    const nlohmann::json event = {
        {"name", eventName}, {"session", _session}, {"seq", ++_sequence}, {"time", UnixMilliseconds()}};
    // Read before the append, because only the first event in an empty queue starts the delay.
    // With the default 5 s, events at 0 s and 4 s both become due at 5 s; restarting the delay for
    // each event could put the batch off again and again.
    const bool wasEmpty = _queue.Empty();
    _queue.Append(event.dump());
    if (wasEmpty) _batchDue = Clock::now() + _settings.batchDelay;
}

void HttpAnalyticsClient::DeleteQueuedEvents() {
    // A batch in flight is dropped unanswered: its answer must not come back to remove later events.
    if (_http && _http->post->busy()) {
        _http->post = HttpPost::Create();
        if (!_http->post) _http.reset();
    }
    _queue.Clear();
}

bool HttpAnalyticsClient::uploading() const { return _http && _http->post->busy(); }

bool HttpAnalyticsClient::UploadDue(Clock::time_point now) const {
    if (!_enabled || !_http || uploading() || _queue.Empty() || now < _retryAt) return false;
    // A full batch goes at once, a smaller one when its delay is over.
    return _queue.Size() >= _settings.batchSize || now >= _batchDue;
}

void HttpAnalyticsClient::Poll() {
    if (!_http) return;
    // If the start fails, FinishUpload has already run inside StartUpload, and the idle poster
    // then has no answer to give below, so a failure is counted once.
    if (UploadDue(Clock::now())) StartUpload();
    if (auto answer = _http->post->Poll()) FinishUpload(answer->accepted, answer->problem);
}

void HttpAnalyticsClient::StartUpload() {
    const auto batch = _queue.Front(_settings.batchSize);
    // Queued events are JSON text already, so they are joined as they are: events a and b become
    // {"events":[a,b]}.
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) body += ',';
        body += batch[i];
    }
    body += "]}";
    // Both numbers are set before Start, since a failed Start goes straight to FinishUpload, which
    // reads them.
    _http->sentCount = batch.size();
    _http->droppedBefore = _queue.droppedCount();
    std::string problem;
    if (!_http->post->Start(_settings.collectorUrl, std::move(body), _settings.requestTimeout, problem))
        FinishUpload(false, problem);
}

void HttpAnalyticsClient::FinishUpload(bool accepted, const std::string& problem) {
    const std::size_t sent = _http->sentCount;
    // Events of the batch that the cap pushed out meanwhile are gone from the front already.
    const std::size_t droppedMeanwhile = _queue.droppedCount() - _http->droppedBefore;
    const auto now = Clock::now();
    if (accepted) {
        _failures = 0;
        // If 50 events were sent and the cap pushed out 3 meanwhile, 47 are removed. If it pushed
        // out 50 or more, nothing of the batch is left, and removing more would take events that
        // were not sent.
        if (sent > droppedMeanwhile) _queue.RemoveFront(sent - droppedMeanwhile);
        _retryAt = now;
        _batchDue = now;  // a backlog goes out batch after batch
        return;
    }
    ++_failures;
    // The defaults give waits of 5, 10, 20, 40, 80 and 160 s, then 300 s from the seventh failure
    // on. The cap of 20 on the shift keeps the product in range however long the failures go on.
    const std::chrono::milliseconds doubled = _settings.retryDelay * (1LL << std::min(_failures - 1, 20));
    const auto delay = std::min(doubled, _settings.maxRetryDelay);
    _retryAt = now + delay;
    engine::LogWarning(fmt::format("HttpAnalyticsClient: upload of {} event(s) failed ({}), retrying in {} s", sent,
                                   problem, std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
}

}  // namespace quobble
