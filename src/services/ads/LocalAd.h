#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/ads/AdRequest.h"

namespace quobble {

enum class AdFormat { Interstitial, RewardedVideo, Banner };

// The network's callbacks for one ad object; absent ones are not called.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// One ad object of the local network: an interstitial, the shared rewarded video or a banner.
// It is loaded by a request and used up by showing it.
class LocalAd {
public:
    enum class State { Empty, Loading, Loaded, Showing };

    LocalAd(AdFormat format, std::string adUnitId) : format_(format), adUnitId_(std::move(adUnitId)) {}

    AdListener listener;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    // The request of the latest load.
    const AdRequest& request() const { return request_; }

private:
    friend class LocalAdNetwork;
    AdFormat format_;
    std::string adUnitId_;
    State state_ = State::Empty;
    AdRequest request_;
    uint64_t loadId_ = 0;  // tells a pending load from a later one
};

}  // namespace quobble
