/*
 * Drives the settings pop-up against the real game mixer and the preference store. A slider value
 * becomes decibels on the mixer at once, but reaches the store only when the pop-up closes, in
 * inverted form. Creating a pop-up, or calling ApplySavedVolumes without one, brings the stored
 * values back to the mixer. The last test follows the confirm button out to a script that stands
 * in for the system's link opener.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "common/BuildSettings.h"
#include "common/PreferenceStore.h"
#include "common/UrlOpener.h"
#include "content/home/HomeContent.h"
#include "content/sounds/GameMixer.h"
#include "content/ui/TutorialContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "modes/GameModeBase.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/Settings_Screen.h"

namespace quobble {
namespace {

// The settings pop-up as its template builds it, on the game's mixer.
class SettingsScreenTest : public testing_support::GameFixture {
protected:
    // Preferences are erased here and again in TearDown, so volumes saved by one test cannot
    // become the starting volumes of another.
    void SetUp() override {
        GameFixture::SetUp();
        PreferenceStore::Shared().DeleteAll();
        SetUpGameMixer(Mixer());
        RegisterTutorialContent();
    }
    void TearDown() override {
        // The save test adds a handler that refers to a local vector, already gone by now, so it
        // has to be removed before the event is raised again.
        GameModeBase::OnGamePause.RemoveAll();
        PreferenceStore::Shared().DeleteAll();
        GameFixture::TearDown();
    }
    static engine::AudioMixer& Mixer() { return engine::AudioSystem::Instance().mixer(); }
    // Starts from a value no volume can have, so a failed read cannot match an expected number by
    // accident.
    static float Decibels(const char* parameter) {
        float value = 1e9f;
        EXPECT_TRUE(Mixer().GetFloat(parameter, value));
        return value;
    }
    // A fresh pop-up after its first frame, as the settings button makes one.
    Settings_Screen& Create() {
        auto* screen = engine::Instantiate(*engine::Resources::Load(HomeTemplates::SettingsScreen))
                           .GetComponent<Settings_Screen>();
        EXPECT_NE(screen, nullptr);
        // Callers read the sliders and the mixer straight after this, so the first frame has to be
        // over.
        harness.Frame();
        return *screen;
    }

    testing_support::Harness harness;
};

// The curve is 20 ln(value): 0.5 gives 20 * -0.6931 = -13.8629. Silence at -80 is reached at e^-4,
// about 0.0183, which is where the sliders stop.
TEST_F(SettingsScreenTest, SlidersDriveTheMixerInNaturalLogDecibelsDownToSilenceAtTheirMinimum) {
    struct Case {
        float slider;  // where the player puts it
        float decibels;
    };
    Settings_Screen& screen = Create();
    // A minimum of zero would hand the logarithm a value with no finite result.
    EXPECT_GT(screen.musicSlider->minValue, 0.0f);
    EXPECT_GT(screen.soundsSlider->minValue, 0.0f);
    // Below the minimum the slider stops at it, where 20 ln reaches the mixer's silence.
    for (const Case& c : {Case{1.0f, 0.0f}, {0.5f, -13.8629f}, {0.1f, -46.0517f}, {0.0001f, -80.0f}, {0.0f, -80.0f}}) {
        SCOPED_TRACE(c.slider);
        screen.musicSlider->SetValue(c.slider);
        // With music at 0.1, sounds sits at 0.9, about -2.1 dB, so swapped parameters would show.
        // The expected value is taken from the slider itself because 1 - 1.0 = 0 is below its
        // minimum.
        screen.soundsSlider->SetValue(1.0f - c.slider);  // the two parameters move apart
        EXPECT_NEAR(Decibels("MusicVolume"), c.decibels, 1e-3f);
        EXPECT_NEAR(Decibels("SoundsVolume"), Settings_Screen::GetValueInDB(screen.soundsSlider->value()), 1e-3f);
    }
    // Counted before the direct call below, so the single warning found afterwards can only come
    // from that call.
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Warning), 0);
    // Only a value no slider gives (an old saved 0) reaches the guard, with its warning.
    EXPECT_FLOAT_EQ(Settings_Screen::GetValueInDB(0.0f), engine::AudioMixer::silentDecibels);
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Warning), 1);
}

TEST_F(SettingsScreenTest, VolumesAreSavedOnCloseOnlyAndComeBackOnTheMixerAndTheSliders) {
    // An odd volume set beforehand, so the 0 dB read below must come from creating the pop-up and
    // not from the mixer's setup.
    Mixer().SetFloat("MusicVolume", -30.0f);
    Settings_Screen& first = Create();
    // Nothing saved: full volume.
    EXPECT_FLOAT_EQ(first.musicSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(first.soundsSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);

    std::vector<bool> pauses;
    GameModeBase::OnGamePause.Add([&](bool paused) { pauses.push_back(paused); });
    first.Open();
    first.musicSlider->SetValue(0.5f);
    first.soundsSlider->SetValue(0.0f);
    // The sliders have moved by now, and the mixer follows them without a save.
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("music"));  // opening and dragging save nothing
    first.Close();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // 0.5 reads the same inverted or not. The sounds value is the telling one: its slider stops
    // near 0.0183, so about 0.9817 is stored.
    EXPECT_FLOAT_EQ(PreferenceStore::Shared().GetFloat("music"), 0.5f);
    // Stored inverted; the slider stops at its minimum.
    EXPECT_FLOAT_EQ(PreferenceStore::Shared().GetFloat("sounds"), 1.0f - Settings_Screen::SilentSliderValue);

    SetUpGameMixer(Mixer());  // as a new start of the game
    // Works from the store alone, before the second pop-up exists, so the saved volumes hold even
    // if the settings are never opened.
    Settings_Screen::ApplySavedVolumes(Mixer());
    EXPECT_NEAR(Decibels("MusicVolume"), -13.8629f, 1e-3f);
    EXPECT_NEAR(Decibels("SoundsVolume"), engine::AudioMixer::silentDecibels, 1e-3f);
    Settings_Screen& second = Create();
    EXPECT_FLOAT_EQ(second.musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(second.soundsSlider->value(), Settings_Screen::SilentSliderValue);
}

// Full volume is stored as 1 - 1 = 0. The HasKey checks come first because a zero alone would not
// prove that something was written.
TEST_F(SettingsScreenTest, ClosingUnmovedSlidersStillSavesThem) {
    Settings_Screen& screen = Create();
    screen.Open();
    screen.Close();
    EXPECT_TRUE(PreferenceStore::Shared().HasKey("music"));
    EXPECT_TRUE(PreferenceStore::Shared().HasKey("sounds"));
    EXPECT_FLOAT_EQ(PreferenceStore::Shared().GetFloat("music"), 0.0f);
}

TEST_F(SettingsScreenTest, ConfirmOpensTheStorePageAsOneArgumentOfTheOpener) {
    const auto scratch = folder_ / "opener";
    std::filesystem::create_directories(scratch);
    const auto script = scratch / "open.sh";
    const auto received = scratch / "received";
    {
        std::ofstream out(script);
        // Writes the argument count and then each argument, every one followed by a bar. The text
        // goes to a ".part" file that is renamed when complete, so the wait below never finds a
        // half-written result.
        out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << received.string() << ".part'\nmv '" << received.string()
            << ".part' '" << received.string() << "'\n";
    }
    // The opener runs the script as a program, which needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    DesktopUrlOpener opener(std::vector<std::string>{script.string()});
    UrlOpener::SetShared(&opener);

    Settings_Screen& screen = Create();
    screen.Open();
    screen.ConfirmButton->Press();
    // The shared pointer refers to a local object, so it is cleared before that object goes out of
    // scope.
    UrlOpener::SetShared(nullptr);

    // The script is a process of its own and may finish after Press returns. The wait ends as soon
    // as the file appears, or after 500 * 10 ms = 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(received);
    const std::string arguments(std::istreambuf_iterator<char>(in), {});
    // The leading 1 shows that the address arrived whole, as a single argument. If the file never
    // came, the text is empty and this fails.
    EXPECT_EQ(arguments, "1|" + BuildSettings::StoreUrl() + "|");
    EXPECT_TRUE(BuildSettings::StoreUrl().starts_with("market://details?id="));
}

}  // namespace
}  // namespace quobble
