#pragma once
#include <string>
#include <vector>

namespace quobble {

// The network's ids for one kind of build; only the first id of each list is used.
struct NetworkAdsIDHolders {
    std::string appID;
    std::vector<std::string> interstitialID;
    std::vector<std::string> rewardedVideoId;
    std::vector<std::string> bannerId;
};

}  // namespace quobble
