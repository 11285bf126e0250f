/*
 * Runs the loading overlay through real changes between a home and a play scene, checking its bar,
 * its timing, the requests it refuses and that a single overlay survives. SetUp allows analytics,
 * enters the home scene and only then builds the overlay with its bar and sound. RunLoad steps
 * frames until canLoadLevel is true again, which marks the end of a load. Interstitial requests
 * are not asked of a service but counted in the files below the game's folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "SceneFixture.h"
#include "core/Game.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "persistence/Storage.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

namespace fs = std::filesystem;

// A loading overlay with its bar, sound and ad facade, in a game whose analytics are allowed, so
// that every interstitial request shows up in the analytics queue file.
class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& preferences = Game::Storage().PlayerPreferences;
        preferences.SetIsAnalyticsConsentAccepted(true);
        preferences.SaveConsent();
        Game::Analytics().ModifyConsent(true);

        harness.LoadScene(HomeSceneIndex);
        engine::GameObject& root = engine::ui::RectTransform::Create("LoadingScreen").gameObject();
        audio = &root.AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        audio->clip = engine::AudioClip::Create("Whoosh", std::vector<float>(4800, 0.1f), 1);
        engine::GameObject& track = engine::ui::RectTransform::Create("Bar", &root.transform()).gameObject();
        bar = &track.AddComponent<engine::ui::Scrollbar>();
        loading = &root.AddComponent<LoadingScreen>();
        loading->bar = bar;
        root.AddComponent<AdsManager>();
        harness.Frame();
    }
    // Reads each regular file under the folder as plain text, so it sees only events that have
    // been written out. The total covers the whole test so far, which is why callers compare it
    // before and after a load.
    int Interstitials() const {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(game.folder())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            for (auto at = content.find("Ads:Interstitial:LoadScene_1"); at != std::string::npos;
                 at = content.find("Ads:Interstitial:LoadScene_1", at + 1))
                ++count;
        }
        return count;
    }
    // Steps until the load is over, recording the bar after every frame.
    std::vector<float> RunLoad() {
        std::vector<float> sizes;
        // The limit of 600 frames turns a load that never ends into a failed expectation instead
        // of a hang. The load must be requested before the call: if canLoadLevel is still true, no
        // frame runs and the result is empty.
        for (int frame = 0; frame < 600 && !loading->canLoadLevel; ++frame) {
            harness.Frame();
            sizes.push_back(bar->size());
        }
        return sizes;
    }

    ui_fixtures::FreshGame game{"loading"};
    testing_support::Harness harness;
    ui_fixtures::TwoScenes scenes;
    LoadingScreen* loading = nullptr;
    engine::ui::Scrollbar* bar = nullptr;
    engine::AudioSource* audio = nullptr;
};

TEST_F(LoadingScreenTest, TheBarFillsHalfInASecondThenFollowsTheLoadAndNeverGoesBack) {
    loading->LoadScene(PlaySceneIndex);
    EXPECT_FALSE(loading->canLoadLevel);
    EXPECT_EQ(bar->size(), 0.0f);
    const double start = engine::Time::time;
    const std::vector<float> sizes = RunLoad();

    ASSERT_TRUE(loading->canLoadLevel) << "the load ends";
    EXPECT_EQ(ui_fixtures::TwoScenes::Active(), PlaySceneIndex);
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 1);
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GE(sizes[i], sizes[i - 1]) << "frame " << i;
    EXPECT_EQ(sizes.back(), 1.0f);
    // 0.3 s of the "in" clip, one second of fill, then the load's own frames.
    const double took = engine::Time::time - start;
    EXPECT_GT(took, 1.3);
    EXPECT_LT(took, 1.45);
    // The search compares exactly, so the bar has to stand at precisely 0.5 for a frame and not
    // merely pass it on the way up.
    const auto half = std::find(sizes.begin(), sizes.end(), 0.5f);
    ASSERT_NE(half, sizes.end());
    // Adding one turns the zero-based position into frames elapsed. With frames of 0.02 s, for
    // example, position 64 would give 65 * 0.02 = 1.3 s. The tolerance is two and a half frames.
    EXPECT_NEAR((half - sizes.begin() + 1) * harness.frameTime(), 1.3, 2.5 * harness.frameTime());
}

TEST_F(LoadingScreenTest, OnlyThePlaySceneAsksForAnInterstitialEachTimeItIsEntered) {
    loading->LoadScene(PlaySceneIndex);
    RunLoad();
    EXPECT_EQ(Interstitials(), 1);

    // The reload counts as entering the play scene, so the running total goes from 1 to 2. The
    // change to the home scene below must leave it there.
    loading->ReloadLevel();
    RunLoad();
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 2) << "a restart loads the play scene again";
    EXPECT_EQ(Interstitials(), 2);

    loading->LoadScene(HomeSceneIndex);
    RunLoad();
    EXPECT_EQ(ui_fixtures::TwoScenes::Active(), HomeSceneIndex);
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(LoadingScreenTest, ASecondRequestDuringALoadIsDropped) {
    loading->LoadScene(HomeSceneIndex);
    // By now the first load is under way. The two requests that follow differ in target, so
    // dropping them cannot depend on which scene they ask for.
    harness.Frames(3);
    loading->LoadScene(PlaySceneIndex);
    loading->LoadScene(HomeSceneIndex);
    RunLoad();
    // A queued request would need about 1.3 s to run. Two more seconds are enough for it to show
    // up in the build counts.
    harness.Advance(2.0);
    EXPECT_EQ(scenes.builds[HomeSceneIndex], 2) << "the scene the test started in, and one load";
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 0);
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(LoadingScreenTest, ACopyThatComesWithASceneRemovesItselfAndTheFirstStays) {
    // Silences the overlay first, so that the sound found playing below must have been started by
    // what the copy's arrival sets off.
    audio->Stop();
    auto& copy = engine::GameObject::Create("LoadingScreen (copy)").AddComponent<LoadingScreen>();
    // The copy has already removed itself when AddComponent returns. The reference serves only to
    // build this Ref, which then tests false.
    const engine::Ref<LoadingScreen> copyRef(&copy);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(LoadingScreen::instance.Get(), loading);
    EXPECT_TRUE(audio->isPlaying()) << "the live overlay's sound is scheduled";

    loading->LoadScene(PlaySceneIndex);
    RunLoad();
    EXPECT_EQ(LoadingScreen::instance.Get(), loading) << "the overlay survives the scene change";
}

TEST_F(LoadingScreenTest, AnUnknownSceneIsRefusedWithAMessageAndTheScreenStaysUsable) {
    // The refusal takes effect within the call, without a frame. The flag stays true, so the next
    // request is not dropped as one made during a load would be.
    loading->LoadScene(7);
    EXPECT_TRUE(loading->canLoadLevel);
    EXPECT_TRUE(harness.log().Contains("LoadScene: there is no scene with build index 7"));
    loading->LoadScene(PlaySceneIndex);
    RunLoad();
    EXPECT_EQ(ui_fixtures::TwoScenes::Active(), PlaySceneIndex);
}

}  // namespace
}  // namespace quobble
