#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quobble {

// The advertisement facade on the persistent loading overlay. Until an ad network is wired in,
// requests show nothing; the interstitial request is still reported to analytics.
class AdsManager : public engine::Component {
public:
    // The initialised manager; empty until Initialize() ran.
    static inline engine::Ref<AdsManager> instance;

    bool initialized = false;

    // Becomes the instance and survives scene changes. The play scene's set-up calls it on an
    // overlay it made itself; otherwise it runs on the first frame.
    void Initialize();
    void ShowInterstitial(const std::string& trackingReason);

    void Start() override;
};

}  // namespace quobble
