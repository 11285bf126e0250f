/*
 * Keeps an interstitial and a rewarded video loaded from the ad network, plus a banner on request,
 * and passes earned rewards to the game. InitNetworkAds claims the single instance, picks the ad
 * ids, creates the rewarded video and starts both loads. That rewarded object is reused and
 * reloaded, while an interstitial is replaced by a new one after it closes. The reward handler
 * only raises a flag, which Update turns into a grant through AdsManager.
 */
#include "services/NetworkAds.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/Storage.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/ads/LocalAdNetwork.h"

namespace quobble {
namespace {

// Returns a reference, so an empty list needs a static string that outlives the call.
const std::string& First(const std::vector<std::string>& ids) {
    static const std::string none;
    return ids.empty() ? none : ids.front();
}

void Log(const std::string& line) { engine::LogInfo(line); }

}  // namespace

// Logs the missing network here, so callers only have to return on null.
LocalAdNetwork* NetworkAds::Network() const {
    LocalAdNetwork* net = network.Get();
    if (!net) engine::LogError("NetworkAds: there is no ad network");
    return net;
}

void NetworkAds::InitNetworkAds() {
    // A second client removes itself before touching the network, so one set of ads exists;
    // calling again on the live instance passes this test.
    if (NetworkAds* live = instance.Get(); live && live != this) {
        // Only the component goes: its object is the shared overlay that the loading screen needs.
        engine::Destroy(*this);
        return;
    }
    instance = this;
#if defined(__ANDROID__) && defined(NDEBUG)
    currentAdIds = androidAdIds;
#else
    // Development builds, and the desktop, whose local network only serves house advertisements.
    currentAdIds = testAdIds;
#endif
    LocalAdNetwork* net = Network();
    if (!net) return;
    net->Initialize(currentAdIds.appID);
    engine::LogInfo("<color=#95ff5c>Ads network initialized</color>");
    adsInited = true;
    // The order matters: RegisterRewardedHandlers dereferences the new ad, and the handlers must
    // be in place before the load can report anything.
    rewardBasedVideo = net->CreateAd(AdFormat::RewardedVideo, First(currentAdIds.rewardedVideoId));
    RegisterRewardedHandlers();
    RequestRewardBasedVideo();
    FetchInterstitial();
}

void NetworkAds::RegisterRewardedHandlers() {
    AdListener& on = rewardBasedVideo->listener;
    on.loaded = [] { Log("HandleRewardBasedVideoLoaded event received"); };
    on.failedToLoad = [](const std::string& message) {
        Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    on.opening = [] { Log("HandleRewardBasedVideoOpened event received"); };
    // The reason is read when the video starts, so it is the one the latest WatchRewarded stored.
    on.started = [this] {
        Log("HandleRewardBasedVideoStarted event received");
        Game::Analytics().SendAdsRewarded(rewardedTrackingReason, false);
    };
    on.rewarded = [this](const std::string& type, double amount) {
        Log(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", amount, type));
        rewardWatchedFlag = true;
    };
    on.closed = [] { Log("HandleRewardBasedVideoClosed event received"); };
    on.leftApplication = [] { Log("HandleRewardBasedVideoLeftApplication event received"); };
}

// Built anew for each load, so a changed advertising choice applies from the next load on; an ad
// already loaded keeps the request it was made with.
AdRequest NetworkAds::BuildRequest() const {
    AdRequest request;
    request.extras["npa"] = std::to_string(AllowedPersonalizedAds());
    return request;
}

// The number runs opposite to the name: 0 when the advertising consent is accepted, 1 when it is
// not. BuildRequest sends it as "npa".
int NetworkAds::AllowedPersonalizedAds() const {
    return Game::Storage().PlayerPreferences.IsAdsConsentAccepted() ? 0 : 1;
}

void NetworkAds::ShowInterstitialAd() {
    LocalAdNetwork* net = Network();
    if (!net) return;
    // If nothing is loaded, this call shows no advertisement and only starts a fetch for a later
    // one.
    if (interstitial && interstitial->IsLoaded()) net->Show(interstitial);
    else FetchInterstitial();
}

void NetworkAds::FetchInterstitial() {
    LocalAdNetwork* net = Network();
    if (!net) return;
    // The previous ad is released first, so the client holds at most one interstitial.
    if (interstitial) net->Destroy(interstitial);
    interstitial = net->CreateAd(AdFormat::Interstitial, First(currentAdIds.interstitialID));
    AdListener& on = interstitial->listener;
    // A failed load is not retried here; the next ShowInterstitialAd finds nothing loaded and
    // fetches again.
    on.failedToLoad = [](const std::string& message) {
        Log("HandleFailedToReceiveAd event received with message: " + message);
    };
    on.opening = [] { Log("HandleAdOpened event received"); };
    on.closed = [this] {
        Log("HandleAdClosed event received");
        FetchInterstitial();  // drops the used one first
    };
    on.leftApplication = [] { Log("HandleAdLeavingApplication event received"); };
    net->Load(interstitial, BuildRequest());
}

void NetworkAds::WatchRewarded(const std::string& trackingReason) {
    // Stored before the show, because the started handler reports it.
    rewardedTrackingReason = trackingReason;
    LocalAdNetwork* net = Network();
    if (!net) return;
    // As with interstitials, a video that is not ready is requested and not shown later by itself;
    // the player has to ask again.
    if (RewardedIsReady()) net->Show(rewardBasedVideo);
    else RequestRewardBasedVideo();
}

void NetworkAds::RequestRewardBasedVideo() {
    LocalAdNetwork* net = Network();
    if (!net || !rewardBasedVideo) return;
    net->Load(rewardBasedVideo, BuildRequest());
}

bool NetworkAds::RewardedIsReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void NetworkAds::RequestBanner() {
    LocalAdNetwork* net = Network();
    if (!net) return;
    // Removes an earlier banner, so repeated requests never leave two.
    DestroyBanner();
    bannerView = net->CreateAd(AdFormat::Banner, First(currentAdIds.bannerId));
    AdListener& on = bannerView->listener;
    on.loaded = [] { Log("HandleAdLoaded event received"); };
    on.failedToLoad = [](const std::string& message) {
        Log("HandleFailedToReceiveAd event received with message: " + message);
    };
    on.opening = [] { Log("HandleAdOpened event received"); };
    on.closed = [] { Log("HandleAdClosed event received"); };
    on.leftApplication = [] { Log("HandleAdLeavingApplication event received"); };
    net->Load(bannerView, BuildRequest());
}

void NetworkAds::DestroyBanner() {
    if (!bannerView) return;
    // Asks the reference directly instead of Network(), so a missing network logs no error here;
    // the banner pointer is dropped either way.
    if (LocalAdNetwork* net = network.Get()) net->Destroy(bannerView);
    bannerView.reset();
}

void NetworkAds::Update() {
    if (!rewardWatchedFlag) return;
    // Cleared first: however many rewards arrived since the last frame, one is granted.
    rewardWatchedFlag = false;
    if (AdsManager* ads = AdsManager::instance.Get()) ads->OnRewardGranted();
    else engine::LogError("NetworkAds: a reward arrived but there is no AdsManager to grant it");
    // The watched video is used up, so the same ad object is loaded again for the next request,
    // even when no AdsManager took the reward.
    RequestRewardBasedVideo();
}

// Ads that were never created are skipped, such as the banner when RequestBanner was not called.
void NetworkAds::OnDestroy() {
    // The handlers capture this client; the network must not call them once it is gone.
    for (auto* ad : {&interstitial, &rewardBasedVideo, &bannerView})
        if (*ad) (*ad)->listener = {};
}

}  // namespace quobble
