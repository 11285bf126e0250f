#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/ads/LocalAd.h"

namespace engine {
struct Template;
}

namespace quobble {

class HouseAd;

// The ad network of this machine: there is no remote network, so every advertisement is a
// full-screen house advertisement for the game itself. A load answers after `loadDelay` seconds
// of game time; a shown ad covers the screen and takes every touch, runs its countdown on real
// time, then offers its close button, and the game behind it stays paused; closing a rewarded video
// after its countdown grants the reward. `failure` makes every load fail, for tests; without a
// house advertisement template every load answers "no fill".
class LocalAdNetwork : public engine::Component {
public:
    enum class Failure { None, LoadFailure, NoFill };
    static constexpr const char* LoadFailureMessage = "Internal error: the ad request could not be sent";
    static constexpr const char* NoFillMessage = "No fill: there is no advertisement for this request";

    const engine::Template* houseAdTemplate = nullptr;  // a HouseAd on its root
    float loadDelay = 0.5f;
    int interstitialSeconds = 3;
    int rewardedSeconds = 5;
    std::string rewardType = "Lives";
    double rewardAmount = 1;
    Failure failure = Failure::None;
    // The house ad closes itself when its countdown ends, for runs without a player (bots).
    bool autoClose = false;
    // The house ad shows the request's extras in a corner (development builds).
    bool showRequestExtras = false;

    void Initialize(const std::string& appId);
    bool initialized() const { return !_appId.empty(); }

    std::shared_ptr<LocalAd> CreateAd(AdFormat format, const std::string& adUnitId);
    // Starts a load; a load already running for the ad is replaced.
    void Load(const std::shared_ptr<LocalAd>& ad, AdRequest request);
    // Shows a loaded ad; anything else is refused with a warning.
    void Show(const std::shared_ptr<LocalAd>& ad);
    // Drops the ad: a pending load is forgotten and a banner taken off.
    void Destroy(const std::shared_ptr<LocalAd>& ad);

    // Every request made, oldest first.
    struct RequestRecord {
        AdFormat format;
        std::string adUnitId;
        AdRequest request;
    };
    const std::vector<RequestRecord>& requests() const { return _requests; }
    // The house ad on screen, if any.
    HouseAd* showing() const { return _showing.Get(); }

    void OnDestroy() override;

private:
    engine::Routine AnswerLoad(std::weak_ptr<LocalAd> ad, uint64_t loadId);
    void Closed(const std::shared_ptr<LocalAd>& ad, bool countdownDone);

    std::string _appId;
    std::vector<RequestRecord> _requests;
    uint64_t _nextLoadId = 0;
    engine::Ref<HouseAd> _showing;
};

}  // namespace quobble
