/*
 * Drives rewarded, interstitial and banner advertisements against LocalAdNetwork in simulated
 * time. Start puts the parts on one overlay object: AdsManager takes the show calls, NetworkAds
 * sends requests and tells whether an ad is loaded, and LocalAdNetwork records the requests and
 * exposes the ad on screen. A load ends only after loadDelay, so a test calls WaitForLoads before
 * it shows an ad. Results are read from the request list, the log and the analytics queue file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/HttpAnalyticsClient.h"
#include "content/ui/OfferContent.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "persistence/Storage.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/NetworkAds.h"
#include "services/ads/HouseAd.h"
#include "services/ads/LocalAdNetwork.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

// The persistent overlay's advertisement parts as the content builds them, initialised, in a game
// whose analytics are allowed so that ad events land in the queue file.
class AdsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseDefinition();
        auto& preferences = Game::Storage().PlayerPreferences;
        // Analytics consent is stored and also passed to the running service. Ads consent is left
        // alone, which the consent test below relies on.
        preferences.SetIsAnalyticsConsentAccepted(true);
        preferences.SaveConsent();
        Game::Analytics().ModifyConsent(true);
        RegisterOfferContent();
    }
    void Start(LocalAdNetwork::Failure failure = LocalAdNetwork::Failure::None) {
        engine::GameObject& overlay = engine::GameObject::Create("Overlay");
        AddAdvertisements(overlay);
        network = overlay.GetComponent<LocalAdNetwork>();
        client = overlay.GetComponent<NetworkAds>();
        ads = overlay.GetComponent<AdsManager>();
        // Set before Initialize, which sends the first rewarded and interstitial requests, so
        // those loads already meet the chosen failure.
        network->failure = failure;
        ads->Initialize();
    }
    void WaitForLoads() { harness.Advance(network->loadDelay + 0.05); }
    // Returns whole lines of the queue file, in file order, and reads it afresh on each call. A
    // file that doesn't exist yet gives an empty list.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> names;
        std::ifstream in(folder_ / HttpAnalyticsClient::QueueFileName);
        for (std::string line; std::getline(in, line);)
            if (line.find("Ads:") != std::string::npos) names.push_back(line);
        return names;
    }

    testing_support::Harness harness;
    LocalAdNetwork* network = nullptr;
    NetworkAds* client = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsTest, VideosAreReadyOnlyAfterTheLoadDelay) {
    Start();
    EXPECT_FALSE(client->RewardedIsReady());
    harness.Advance(network->loadDelay * 0.5);
    EXPECT_FALSE(client->RewardedIsReady());
    WaitForLoads();
    EXPECT_TRUE(client->RewardedIsReady());
    EXPECT_TRUE(client->interstitial->IsLoaded());
    EXPECT_TRUE(harness.log().Contains("HandleRewardBasedVideoLoaded event received"));
}

TEST_F(AdsTest, AFailedLoadIsLoggedAndARequestThenShowsNothingButLoadsAgain) {
    const struct {
        LocalAdNetwork::Failure failure;
        const char* message;
    } cases[] = {{LocalAdNetwork::Failure::LoadFailure, LocalAdNetwork::LoadFailureMessage},
                 {LocalAdNetwork::Failure::NoFill, LocalAdNetwork::NoFillMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Start(c.failure);
        WaitForLoads();
        EXPECT_FALSE(client->RewardedIsReady());
        EXPECT_TRUE(harness.log().Contains(std::string("HandleRewardBasedVideoFailedToLoad event received with message: ") +
                                           c.message));
        EXPECT_TRUE(harness.log().Contains(std::string("HandleFailedToReceiveAd event received with message: ") + c.message));

        // Counted after the first loads have failed, so the one extra request comes from
        // ShowRewarded.
        const size_t requests = network->requests().size();
        bool granted = false;
        ads->ShowRewarded([&] { granted = true; }, "Warning_Lives");
        EXPECT_EQ(network->showing(), nullptr);
        EXPECT_EQ(network->requests().size(), requests + 1) << "a new video is asked for";
        WaitForLoads();
        EXPECT_FALSE(granted);
        EXPECT_TRUE(AdEvents().empty()) << "no video started, nothing reported";

        // The overlay goes with its components during the next frame, so the three pointers are
        // invalid until Start sets them again. The log is cleared so that the first case's
        // messages can't satisfy the second case's checks.
        engine::Destroy(network->gameObject());
        harness.Frame();
        harness.log().Clear();
    }
}

TEST_F(AdsTest, TheRewardComesOnlyAfterTheCountdownAndTheCloseOnTheNextFrame) {
    Start();
    WaitForLoads();
    int granted = 0;
    ads->ShowRewarded([&] { ++granted; }, "Warning_Lives");
    HouseAd* house = network->showing();
    ASSERT_NE(house, nullptr);
    engine::GameObject& close = house->closeButton->gameObject();

    // Stops half a second short of the countdown at 60 frames a second: a 5 second video would get
    // 270 frames. The 60 frames after the check bring that to 330, half a second past the end.
    for (int frame = 0; frame < static_cast<int>((network->rewardedSeconds - 0.5f) * 60); ++frame) harness.Frame();
    EXPECT_FALSE(close.activeSelf()) << "no way out before the countdown ends";
    harness.Frames(60);
    ASSERT_TRUE(close.activeSelf());
    EXPECT_EQ(granted, 0) << "watching is not enough, the reward comes with the close";

    house->closeButton->Press();
    EXPECT_EQ(granted, 0) << "the network's callback only marks the reward";
    // Taken after the press, so the request counted below is made during the next frame, the same
    // one that grants the reward.
    const size_t requests = network->requests().size();
    harness.Frame();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(network->showing(), nullptr);
    EXPECT_EQ(network->requests().size(), requests + 1) << "the next video is asked for";
    harness.Frames(3);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(AdEvents().size(), 2u);
    EXPECT_NE(AdEvents()[0].find("Ads:Rewarded:Warning_Lives:Started:Level_0000"), std::string::npos);
    EXPECT_NE(AdEvents()[1].find("Ads:Rewarded:Warning_Lives:Finished:Level_0000"), std::string::npos);
}

TEST_F(AdsTest, AnAdClosedBeforeItsCountdownGrantsNothing) {
    Start();
    WaitForLoads();
    bool granted = false;
    ads->ShowRewarded([&] { granted = true; }, "HelpButton");
    ASSERT_NE(network->showing(), nullptr);
    // Close is called directly because the button stays hidden until the countdown ends. Two
    // frames follow, since a reward would be granted on the frame after the close.
    network->showing()->Close();
    harness.Frames(2);
    EXPECT_FALSE(granted);
    EXPECT_TRUE(harness.log().Contains("HandleRewardBasedVideoClosed event received"));
}

TEST_F(AdsTest, EveryRequestCarriesTheConsentOfItsMoment) {
    Start();
    client->RequestBanner();
    // Ads consent hasn't been given yet; the analytics consent from SetUp doesn't count for this
    // value.
    for (const auto& record : network->requests()) EXPECT_EQ(record.request.Extra("npa"), "1");
    const size_t before = network->requests().size();
    ASSERT_EQ(before, 3u) << "rewarded, interstitial and banner";

    // Changed in the preferences alone, without initialising the ads again, so the new value has
    // to be read when a request is made. The loop below starts at the old count and leaves out the
    // three requests made without consent.
    Game::Storage().PlayerPreferences.SetIsAdsConsentAccepted(true);
    client->RequestRewardBasedVideo();
    client->FetchInterstitial();
    client->RequestBanner();
    ASSERT_EQ(network->requests().size(), before + 3);
    for (size_t i = before; i < network->requests().size(); ++i) EXPECT_EQ(network->requests()[i].request.Extra("npa"), "0");
}

TEST_F(AdsTest, AClosedInterstitialIsReplacedByANewLoad) {
    Start();
    WaitForLoads();
    ads->ShowInterstitial("LoadScene_1");
    ASSERT_NE(network->showing(), nullptr);
    // Runs five frames past the ad's own time, so that its close button is due before it is
    // pressed.
    harness.Frames(static_cast<int>(network->interstitialSeconds * 60) + 5);
    network->showing()->closeButton->Press();
    EXPECT_TRUE(harness.log().Contains("HandleAdClosed event received"));
    // Checked with no frame in between: the used ad stops counting as loaded at once, and its
    // replacement still needs the load delay.
    EXPECT_FALSE(client->interstitial->IsLoaded());
    WaitForLoads();
    EXPECT_TRUE(client->interstitial->IsLoaded());
}

}  // namespace
}  // namespace quobble
