#include "services/AdsManager.h"

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "services/AnalyticsManager.h"

namespace quobble {

void AdsManager::Initialize() {
    instance = this;
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    engine::DontDestroyOnLoad(root->gameObject());
    initialized = true;
}

void AdsManager::ShowInterstitial(const std::string& trackingReason) {
    // No ad network yet: nothing is shown, but the request is counted like a real one.
    Game::Analytics().SendAdsInterstitial(trackingReason);
}

void AdsManager::Start() {
    if (!initialized) Initialize();
}

}  // namespace quobble
