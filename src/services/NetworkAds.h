#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/NetworkAdsIDHolders.h"
#include "services/ads/AdRequest.h"

namespace quobble {

class LocalAd;
class LocalAdNetwork;

// The game's client of the ad network: keeps one interstitial and one rewarded video loaded where
// it can, shows them, and turns the network's reward callback into the facade's reward on the
// next frame. Lives with AdsManager on the persistent loading overlay.
class NetworkAds : public engine::Component {
public:
    // The first client that initialised.
    static inline engine::Ref<NetworkAds> instance;

    engine::Ref<LocalAdNetwork> network;
    NetworkAdsIDHolders testAdIds;     // development builds and the desktop
    NetworkAdsIDHolders androidAdIds;  // release builds on Android
    NetworkAdsIDHolders currentAdIds;

    std::shared_ptr<LocalAd> interstitial;
    std::shared_ptr<LocalAd> rewardBasedVideo;
    std::shared_ptr<LocalAd> bannerView;
    bool adsInited = false;
    std::string rewardedTrackingReason;
    bool rewardWatchedFlag = false;  // a reward arrived and has not been granted yet

    void InitNetworkAds();
    void ShowInterstitialAd();
    void FetchInterstitial();
    void WatchRewarded(const std::string& trackingReason);
    void RequestRewardBasedVideo();
    void FetchRewarded() { RequestRewardBasedVideo(); }
    bool RewardedIsReady() const;
    // 1 when the player declined personalised ads, 0 when they accepted.
    int AllowedPersonalizedAds() const;
    void RequestBanner();
    void DestroyBanner();

    // Every request carries "npa", read from the consent at the moment of the request.
    AdRequest BuildRequest() const;

    // Hands a reward that arrived over to the facade.
    void Update() override;
    void OnDestroy() override;

private:
    LocalAdNetwork* Network() const;
    void RegisterRewardedHandlers();
};

}  // namespace quobble
