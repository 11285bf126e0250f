#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/AnalyticsClient.h"
#include "common/AnalyticsQueue.h"

namespace quobble {

struct AnalyticsUploadSettings {
    std::string collectorUrl;  // empty: events stay in the queue file
    std::size_t batchSize = 50;
    std::chrono::milliseconds batchDelay{5000};  // how long a lone event waits for company
    std::chrono::milliseconds requestTimeout{15000};
    std::chrono::milliseconds retryDelay{5000};  // doubled after every failure in a row...
    std::chrono::milliseconds maxRetryDelay{300000};  // ...up to this
    std::size_t maxQueueBytes = AnalyticsQueue::kDefaultMaxBytes;

    static constexpr const char* FileName = "analytics.json";
    // Reads {"collectorUrl": "...", "batchSize": n} from the settings file; a missing file means no
    // collector, a damaged one is reported and means no collector either.
    static AnalyticsUploadSettings Load(const std::filesystem::path& file);
};

// The desktop analytics client: design events go to a queue file in the data folder and, when a
// collector address is set, are posted to it in batches ({"events":[...]}) over HTTP. A batch leaves
// the queue only once the collector answered 2xx; a failed or timed-out batch is sent again later.
// The transfer never blocks the frame: Poll() advances it and returns at once.
class HttpAnalyticsClient : public AnalyticsClient {
public:
    // The queue's file in the data folder: one JSON event per line.
    static constexpr const char* QueueFileName = "analytics-queue.jsonl";

    HttpAnalyticsClient(std::filesystem::path queueFile, AnalyticsUploadSettings settings);
    ~HttpAnalyticsClient() override;
    HttpAnalyticsClient(const HttpAnalyticsClient&) = delete;
    HttpAnalyticsClient& operator=(const HttpAnalyticsClient&) = delete;

    void SetEnabledEventSubmission(bool enabled) override;
    void Initialize() override;
    void AddDesignEvent(std::string_view eventName) override;
    std::size_t QueuedEventCount() const override { return _queue.Size(); }
    void DeleteQueuedEvents() override;

    // Starts a batch when one is due and takes the collector's answer; call it once a frame.
    void Poll();

    bool enabled() const { return _enabled; }
    bool initialized() const { return _initialized; }
    bool uploading() const;
    const AnalyticsQueue& queue() const { return _queue; }

private:
    using Clock = std::chrono::steady_clock;
    struct Http;

    bool UploadDue(Clock::time_point now) const;
    void StartUpload();
    void FinishUpload(bool accepted, const std::string& problem);

    AnalyticsUploadSettings _settings;
    AnalyticsQueue _queue;
    bool _enabled = false;
    bool _initialized = false;
    std::string _session;
    std::uint64_t _sequence = 0;

    std::unique_ptr<Http> _http;
    int _failures = 0;
    Clock::time_point _batchDue;
    Clock::time_point _retryAt;
};

}  // namespace quobble
