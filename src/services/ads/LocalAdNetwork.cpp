/*
 * Takes ad objects from Empty through Loading and Loaded to Showing, and back to Empty. Load
 * records the request and starts a delayed answer, which settles the state and calls the ad's
 * listener. Show puts up a single house ad, holds the game paused and passes the house ad a
 * callback into Closed, which undoes this and then reports to the listener. A load id ties each
 * delayed answer to the load that started it.
 */
#include "services/ads/LocalAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "modes/GameModeBase.h"
#include "services/ads/HouseAd.h"

namespace quobble {
namespace {

void Call(const std::function<void()>& handler) {
    if (handler) handler();
}

// Joins the extras with spaces, in key order as the map keeps them: a = 1 and b = 2 give "a=1
// b=2".
std::string ExtrasText(const AdRequest& request) {
    std::string text;
    for (const auto& [key, value] : request.extras) text += (text.empty() ? "" : " ") + key + "=" + value;
    return text;
}

}  // namespace

void LocalAdNetwork::Initialize(const std::string& appId) {
    // The local network serves any application id; an empty one still counts as initialised.
    _appId = appId.empty() ? "local" : appId;
}

std::shared_ptr<LocalAd> LocalAdNetwork::CreateAd(AdFormat format, const std::string& adUnitId) {
    return std::make_shared<LocalAd>(format, adUnitId);
}

void LocalAdNetwork::Load(const std::shared_ptr<LocalAd>& ad, AdRequest request) {
    if (!ad) return;
    if (ad->state_ == LocalAd::State::Showing) {
        engine::LogWarning("LocalAdNetwork: an advertisement on screen cannot be loaded again");
        return;
    }
    // Only a warning; the load goes ahead.
    if (!initialized()) engine::LogWarning("LocalAdNetwork: a request before the network was initialised");
    // Copies the request, so it has to stand before the move on the next line.
    _requests.push_back({ad->format(), ad->adUnitId(), request});
    ad->request_ = std::move(request);
    ad->state_ = LocalAd::State::Loading;
    // The first id is 1, so the 0 that Destroy writes matches no pending load.
    ad->loadId_ = ++_nextLoadId;
    StartRoutine(AnswerLoad(ad, ad->loadId_));
}

// Holds the ad weakly, so a pending load does not keep it alive. The answer is chosen before the
// wait; changing `failure` during the delay affects later loads only.
engine::Routine LocalAdNetwork::AnswerLoad(std::weak_ptr<LocalAd> weak, uint64_t loadId) {
    // Without a house advertisement to show there is nothing to fill the request with.
    const Failure answer = houseAdTemplate ? failure : Failure::NoFill;
    co_await engine::Wait(loadDelay);
    const std::shared_ptr<LocalAd> ad = weak.lock();
    // If load 5 replaces load 4 during the delay, the routine of 4 finds id 5 on the ad and ends
    // without a callback, so the listener hears only about the latest load.
    if (!ad || ad->loadId_ != loadId || ad->state_ != LocalAd::State::Loading) co_return;
    if (answer != Failure::None) {
        // The state changes before the callback, so a listener that asks for the next load right
        // away is not overwritten afterwards.
        ad->state_ = LocalAd::State::Empty;
        if (ad->listener.failedToLoad)
            ad->listener.failedToLoad(answer == Failure::NoFill ? NoFillMessage : LoadFailureMessage);
        co_return;
    }
    ad->state_ = LocalAd::State::Loaded;
    Call(ad->listener.loaded);
}

void LocalAdNetwork::Show(const std::shared_ptr<LocalAd>& ad) {
    if (!ad || !ad->IsLoaded()) {
        engine::LogWarning("LocalAdNetwork: only a loaded advertisement can be shown");
        return;
    }
    if (ad->format() == AdFormat::Banner) return;  // a loaded banner is on screen already
    if (_showing) {
        engine::LogWarning("LocalAdNetwork: an advertisement is on screen already");
        return;
    }
    if (!houseAdTemplate) {
        engine::LogError("LocalAdNetwork: there is no house advertisement to show");
        return;
    }
    engine::GameObject& screen = engine::Instantiate(*houseAdTemplate);
    engine::DontDestroyOnLoad(screen);
    HouseAd* house = screen.GetComponent<HouseAd>();
    if (!house) {
        engine::LogError("LocalAdNetwork: the house advertisement template has no HouseAd");
        engine::DestroyImmediate(screen);
        return;
    }
    _showing = house;
    ad->state_ = LocalAd::State::Showing;
    // A full-screen advertisement suspends the game behind it, as a phone does.
    GameModeBase::HoldPause(this);
    if (showRequestExtras) house->SetRequestInfo(ExtrasText(ad->request()));
    // The listener is told once the state is Showing and the pause is held, but before the
    // countdown starts.
    Call(ad->listener.opening);
    const bool rewarded = ad->format() == AdFormat::RewardedVideo;
    if (rewarded) Call(ad->listener.started);
    house->autoClose = autoClose;
    house->Run(rewarded ? rewardedSeconds : interstitialSeconds,
               [net = engine::Ref<LocalAdNetwork>(this), weak = std::weak_ptr<LocalAd>(ad)](bool countdownDone) {
                   auto shown = weak.lock();
                   if (net && shown) net->Closed(shown, countdownDone);
               });
}

void LocalAdNetwork::Closed(const std::shared_ptr<LocalAd>& ad, bool countdownDone) {
    // The screen, the state and the pause are cleared before the listener is called, so a handler
    // can load this ad again or show another; Show refuses while _showing is set.
    if (HouseAd* house = _showing.Get()) engine::Destroy(house->gameObject());
    _showing = nullptr;
    ad->state_ = LocalAd::State::Empty;
    GameModeBase::ReleasePause(this);
    // The reward comes before `closed`, so a closed handler can rely on it having been reported.
    // Closing before the countdown ends grants none.
    if (ad->format() == AdFormat::RewardedVideo && countdownDone && ad->listener.rewarded)
        ad->listener.rewarded(rewardType, rewardAmount);
    Call(ad->listener.closed);
}

void LocalAdNetwork::Destroy(const std::shared_ptr<LocalAd>& ad) {
    if (!ad) return;
    // Either change alone makes a pending AnswerLoad end silently; the id also keeps it from
    // answering a later load.
    ad->loadId_ = 0;
    ad->state_ = LocalAd::State::Empty;
}

void LocalAdNetwork::OnDestroy() {
    if (HouseAd* house = _showing.Get()) engine::Destroy(house->gameObject());
    // The pause is held under this object's pointer, so it has to be let go before the object is
    // gone.
    GameModeBase::ReleasePause(this);
}

}  // namespace quobble
