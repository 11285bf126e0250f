/*
 * Moves volumes between three places: the saved preferences, the sliders and the mixer. Start
 * loads the sliders and pushes their values to the mixer, slider moves go on to the mixer alone,
 * and closing writes the sliders back to the preferences. ApplySavedVolumes takes the direct way
 * from preferences to mixer and needs no pop-up.
 */
#include "ui/Settings_Screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/BuildSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "modes/GameModeBase.h"
#include "persistence/GameData.h"
#include "ui/OpenLink.h"
#include "ui/UiManager.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "services/ConsentPopup.h"

namespace quobble {

void Settings_Screen::SetupSliders() {
    if (auto* music = musicSlider.Get()) music->SetValueWithoutNotify(GameData::MusicVolume());
    if (auto* sounds = soundsSlider.Get()) sounds->SetValueWithoutNotify(GameData::SoundsVolume());
    // The sliders were set without notifying, so the mixer has to be updated by hand.
    OnSliderMove_Sounds();
    OnSliderMove_Music();
}

void Settings_Screen::OnSliderMove_Sounds() {
    if (MasterMixer && soundsSlider) MasterMixer->SetFloat("SoundsVolume", GetValueInDB(soundsSlider->value()));
}

void Settings_Screen::OnSliderMove_Music() {
    if (MasterMixer && musicSlider) MasterMixer->SetFloat("MusicVolume", GetValueInDB(musicSlider->value()));
}

float Settings_Screen::GetValueInDB(float value) {
    // The sliders never go to 0; a value that does (an old or edited preference) is silence.
    // NaN fails the comparison too.
    if (!(value > 0.0f)) {
        engine::LogWarning(fmt::format("GetValueInDB: volume {} has no decibel value, using {} dB", value,
                                       engine::AudioMixer::silentDecibels));
        return engine::AudioMixer::silentDecibels;
    }
    // Half volume gives about -13.9 dB. A value of 0.01 would give about -92 and is raised to the
    // mixer's floor of -80.
    return std::max(20.0f * std::log(value), engine::AudioMixer::silentDecibels);
}

void Settings_Screen::ApplySavedVolumes(engine::AudioMixer& mixer) {
    mixer.SetFloat("SoundsVolume", GetValueInDB(GameData::SoundsVolume()));
    mixer.SetFloat("MusicVolume", GetValueInDB(GameData::MusicVolume()));
}

void Settings_Screen::Open() {
    BasePopup::Open();
    GameModeBase::HoldPause(this);
}

void Settings_Screen::Close() {
    BasePopup::Close();
    SaveSettings();
    GameModeBase::ReleasePause(this);
}

void Settings_Screen::SaveSettings() {
    if (auto* music = musicSlider.Get()) GameData::SetMusicVolume(music->value());
    if (auto* sounds = soundsSlider.Get()) GameData::SetSoundsVolume(sounds->value());
}

void Settings_Screen::OnClick() { OpenPage(BuildSettings::StoreUrl()); }

void Settings_Screen::OpenPrivacy() {
    // Closing first saves the volumes and releases this pop-up's pause, and that holds even when
    // no consent pop-up is found.
    Close();
    UiManager* ui = Game::Ui();
    ConsentPopup* consent = ui ? ui->Popups().Get<ConsentPopup>() : nullptr;
    if (!consent) {
        engine::LogError("Settings_Screen: there is no consent pop-up to open the privacy centre with");
        return;
    }
    consent->OpenPrivacyCentre();
}

}  // namespace quobble
