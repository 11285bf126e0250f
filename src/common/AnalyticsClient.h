#pragma once
#include <string_view>

namespace quobble {

// The analytics service client behind the game's analytics facade. Design events are colon-separated
// names ("Progress:Level_0012:Start"). Nothing is recorded before Initialize() nor while event
// submission is off.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(std::string_view eventName) = 0;
};

}  // namespace quobble
