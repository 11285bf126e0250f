/*
 * Swaps scenes behind an overlay, one load at a time. LoadScene checks the request, clears
 * canLoadLevel and starts the Load routine, which plays the opening clip, fills the bar, loads
 * with activation held back and, once the load is done, plays the closing clip and sets
 * canLoadLevel again. Awake keeps the first overlay alive across scenes, so the routine can
 * outlast the scene it started in.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"
#include "services/AdsManager.h"

namespace quobble {

void LoadingScreen::Awake() {
    _animation = GetComponent<engine::Animation>();
    _audio = GetComponent<engine::AudioSource>();
    if (LoadingScreen* live = instance.Get(); live && live != this) {
        // A copy that came with a newly loaded scene: the live overlay stays.
        live->PlaySoundAfter(0.5f);
        // At once, so that none of its other parts (the ad facade) ever runs.
        engine::DestroyImmediate(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    instance = this;
}

void LoadingScreen::LoadScene(int sceneIndex) {
    if (!canLoadLevel) return;
    // Tested before canLoadLevel is cleared: only a finished Load sets it again, so a refused
    // index must leave it true.
    if (!engine::SceneManager::IsRegistered(sceneIndex)) {
        engine::LogError("LoadScene: there is no scene with build index " + std::to_string(sceneIndex));
        return;
    }
    canLoadLevel = false;
    StartRoutine(Load(sceneIndex));
}

void LoadingScreen::ReloadLevel() { LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }

engine::Routine LoadingScreen::Load(int sceneIndex) {
    if (auto* animation = _animation.Get()) animation->Play("LoadingScreenIn");
    PlaySoundAfter(0.2f);
    float t = 0.0f;
    SetBar(0.0f);
    co_await engine::Wait(0.3f);

    // The first half of the bar fills in one second, whatever the load's speed.
    while (t < 1.0f) {
        // Clamped so that a long frame cannot overshoot: from 0.95 a frame of 0.2 s gives 1.0, and
        // the bar stops at 0.5.
        t = std::min(t + engine::Time::deltaTime, 1.0f);
        SetBar(t * 0.5f);
        co_await engine::EndOfFrame();
    }

    const auto load = engine::SceneManager::LoadSceneAsync(sceneIndex);
    load->allowSceneActivation = false;
    for (;;) {
        if (load->isDone) {
            ShowInterstitial(sceneIndex);
            if (auto* animation = _animation.Get()) animation->Play("LoadingScreenOut");
            PlaySoundAfter(0.5f);
            canLoadLevel = true;
            co_return;
        }
        // Maps the load's progress onto the upper half of the bar: 0.5 gives 0.75. From 0.9 on the
        // bar is shown full and the scene may activate, but the loop goes on until isDone.
        SetBar(0.5f + load->progress * 0.5f);
        if (load->progress >= 0.9f) {
            SetBar(1.0f);
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

void LoadingScreen::ShowInterstitial(int sceneIndex) {
    if (sceneIndex != PlaySceneIndex) return;
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) {
        engine::LogWarning("ShowInterstitial: there is no AdsManager");
        return;
    }
    ads->ShowInterstitial("LoadScene_" + std::to_string(engine::SceneManager::GetActiveScene().buildIndex()));
}

void LoadingScreen::PlaySoundAfter(float seconds) {
    if (auto* audio = _audio.Get()) audio->PlayDelayed(seconds);
}

void LoadingScreen::SetBar(float size) {
    if (auto* scrollbar = bar.Get()) scrollbar->SetSize(size);
}

}  // namespace quobble
