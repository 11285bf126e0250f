/*
 * Takes the loading screen from an empty home scene to an empty play scene and back, to check that
 * only the way into play shows the interstitial and that the ad loaded afterwards stays unused on
 * the way home.
 */
#include <gtest/gtest.h>

#include "content/ui/OfferContent.h"
#include "content/ui/UiContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "services/NetworkAds.h"
#include "services/ads/HouseAd.h"
#include "services/ads/LocalAd.h"
#include "services/ads/LocalAdNetwork.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

class InterstitialScenarioTest : public testing_support::GameFixture {
protected:
    void LoadAndWait(int scene) {
        LoadingScreen::instance->LoadScene(scene);
        // Runs until the loading screen allows the scene change, with a limit so that a stuck load
        // can't hang the test.
        for (int frame = 0; frame < 600 && !LoadingScreen::instance->canLoadLevel; ++frame) harness.Frame();
    }
    testing_support::Harness harness;
};

TEST_F(InterstitialScenarioTest, EnteringThePlaySceneShowsTheLoadedInterstitialAndTheHomeSceneDoesNot) {
    UseDefinition();
    RegisterUiContent();
    RegisterOfferContent();
    // The scenes build nothing, so only the loading screen and its ad components act.
    for (int index : {HomeSceneIndex, PlaySceneIndex}) engine::SceneManager::Register(index, "Scene", [](engine::Scene&) {});
    harness.LoadScene(HomeSceneIndex);
    engine::GameObject& overlay = engine::Instantiate(*engine::Resources::Load(UiTemplates::LoadingScreen));
    harness.Frame();
    auto* network = overlay.GetComponent<LocalAdNetwork>();
    auto* client = overlay.GetComponent<NetworkAds>();

    LoadAndWait(PlaySceneIndex);
    ASSERT_NE(network->showing(), nullptr);
    EXPECT_EQ(client->interstitial->state(), LocalAd::State::Showing);
    // The ad's full time at 60 frames a second, plus five to spare, before its close button is
    // pressed.
    harness.Frames(network->interstitialSeconds * 60 + 5);
    network->showing()->closeButton->Press();
    // The next ad needs loadDelay to load, so the wait goes just past it.
    harness.Advance(network->loadDelay + 0.05);
    ASSERT_TRUE(client->interstitial->IsLoaded()) << "the next one is ready";

    LoadAndWait(HomeSceneIndex);
    EXPECT_EQ(network->showing(), nullptr);
    EXPECT_TRUE(client->interstitial->IsLoaded());
}

}  // namespace
}  // namespace quobble
