#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine
namespace engine::ui {
class Scrollbar;
}

namespace quobble {

// Build indices of the game's two scenes.
inline constexpr int HomeSceneIndex = 0;
inline constexpr int PlaySceneIndex = 1;

// The overlay every scene change goes through. It survives scene changes; its object also carries
// an Animation with "LoadingScreenIn" and "LoadingScreenOut" and an AudioSource with the loading
// sound. The bar fills to one half in a second whatever the load's speed, then follows the load.
class LoadingScreen : public engine::Component {
public:
    // The single live loading screen; empty until the first overlay was created.
    static inline engine::Ref<LoadingScreen> instance;

    engine::Ref<engine::ui::Scrollbar> bar;
    bool canLoadLevel = true;  // false while a load runs

    // Loads the scene with this build index; dropped (not queued) while a load runs.
    void LoadScene(int sceneIndex);
    // Loads the active scene again.
    void ReloadLevel();

    void Awake() override;

private:
    engine::Routine Load(int sceneIndex);
    void ShowInterstitial(int sceneIndex);
    void PlaySoundAfter(float seconds);
    void SetBar(float size);

    engine::Ref<engine::Animation> _animation;
    engine::Ref<engine::AudioSource> _audio;
};

}  // namespace quobble
