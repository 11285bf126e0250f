#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quobble {

class NetworkAds;

// The advertisement facade on the persistent loading overlay: interstitials, and rewarded videos
// whose success action runs when the reward arrives. Both are reported to analytics.
class AdsManager : public engine::Component {
public:
    // The initialised manager; empty until Initialize() ran.
    static inline engine::Ref<AdsManager> instance;

    engine::Ref<NetworkAds> networkAds;
    engine::Ref<engine::GameObject> debugObject;        // diagnostic overlay
    engine::Ref<engine::GameObject> debugObjectReward;  // unused
    bool debugIntegration = false;
    std::string trackingReason;                 // reason of the last rewarded request
    std::function<void()> onRewardedSuccess;   // action of the last rewarded request
    bool initialized = false;

    // Becomes the instance, survives scene changes and starts the network client. The play scene's
    // set-up calls it on an overlay it made itself; otherwise it runs on the first frame.
    void Initialize();
    // Shows an interstitial if one is ready; the request is reported either way.
    void ShowInterstitial(const std::string& trackingReason);
    // Asks for a rewarded video; `onSuccess` runs once its reward was granted. A caller that can go
    // away before then checks, in its action, that it is still there.
    void ShowRewarded(std::function<void()> onSuccess, const std::string& trackingReason);
    // The reward of the latest request arrived.
    void OnRewardGranted();

    void Start() override;
};

}  // namespace quobble
