/*
 * Forwards advertisement requests to the network client and reports them to analytics. A rewarded
 * request spans two calls: ShowRewarded stores the action and its reason, and OnRewardGranted
 * later uses both, so a newer request replaces what an older one stored.
 */
#include "services/AdsManager.h"

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/AnalyticsManager.h"
#include "services/NetworkAds.h"

namespace quobble {

void AdsManager::Initialize() {
    instance = this;
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    // Persistence is asked for the topmost ancestor, not for this component's own object.
    engine::DontDestroyOnLoad(root->gameObject());
    if (auto* client = networkAds.Get()) client->InitNetworkAds();
    else engine::LogWarning("AdsManager: no NetworkAds, no advertisement will be shown");
    initialized = true;
    if (auto* overlay = debugObject.Get()) overlay->SetActive(debugIntegration);
}

void AdsManager::ShowInterstitial(const std::string& reason) {
    if (auto* client = networkAds.Get()) client->ShowInterstitialAd();
    Game::Analytics().SendAdsInterstitial(reason);
}

void AdsManager::ShowRewarded(std::function<void()> onSuccess, const std::string& reason) {
    onRewardedSuccess = std::move(onSuccess);
    trackingReason = reason;
    // The client reports ":Started" with this reason; OnRewardGranted reports ":Finished" with the
    // stored copy.
    if (auto* client = networkAds.Get()) client->WatchRewarded(trackingReason);
    else engine::LogError("ShowRewarded: no NetworkAds to show the rewarded video with");
}

void AdsManager::OnRewardGranted() {
    if (onRewardedSuccess) onRewardedSuccess();
    Game::Analytics().SendAdsRewarded(trackingReason, true);
}

void AdsManager::Start() {
    // An overlay the play scene already initialised keeps its state.
    if (!initialized) Initialize();
}

}  // namespace quobble
