#pragma once
#include "engine/core/Object.h"
#include "ui/BasePopup.h"

namespace engine {
class AudioMixer;
}
namespace engine::ui {
class Slider;
}

namespace quobble {

// The settings pop-up: music and effect volumes (linear 0..1 on the sliders, decibels on the
// mixer), saved when it closes, and a button to the store page. The game pauses while it is open.
class Settings_Screen : public BasePopup {
public:
    bool quitOrRestart = false;
    engine::AudioMixer* MasterMixer = nullptr;  // exposes "MusicVolume" and "SoundsVolume"
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Slider> soundsSlider;

    void Start() override { SetupSliders(); }

    // The sliders take the saved volumes, and the mixer follows them.
    void SetupSliders();
    void OnSliderMove_Sounds();
    void OnSliderMove_Music();
    // 20 ln(value): 1 is 0 dB. The sliders' minimum, where the formula reaches the mixer's silence.
    static constexpr float SilentSliderValue = 0.01831564f;  // e^-4: 20 ln = -80 dB
    // Zero or less (never a slider's value) logs a warning and is the mixer's silence, -80 dB.
    static float GetValueInDB(float value);
    // The saved volumes onto the mixer, so the game sounds as set before the pop-up is ever opened.
    static void ApplySavedVolumes(engine::AudioMixer& mixer);

    void Open() override;
    // Saves the volumes, moved or not.
    void Close() override;
    void SaveSettings();
    // Opens the game's store page.
    void OnClick() override;
    // Gives way to the consent pop-up, opened again as the privacy centre.
    void OpenPrivacy();
};

}  // namespace quobble
