#pragma once
#include <cstddef>
#include <string_view>

namespace quobble {

// The analytics service client behind the game's analytics facade. Design events are colon-separated
// names ("Progress:Level_0012:Start"). Nothing is recorded before Initialize() nor while event
// submission is off, and nothing is sent while it is off.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(std::string_view eventName) = 0;
    // Events recorded and not yet taken by the service.
    virtual std::size_t QueuedEventCount() const = 0;
    // Forgets them, on the device too, and drops a transfer under way.
    virtual void DeleteQueuedEvents() = 0;
};

}  // namespace quobble
