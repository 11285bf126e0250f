#include "ui/ResultScreen.h"

#include <algorithm>
#include <string>

#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "ui/LoadingScreen.h"
#include "ui/SoundsController.h"

namespace quobble {

void ResultScreen::Start() {
    GameModeBase::OnLevelResult.Add(this, &ResultScreen::ShowResult);
    if (!soundsController) soundsController = engine::FindObjectOfType<SoundsController>();
    _startingCoins = 0;
    if (auto* text = DescriptionText.Get()) text->SetText("0");
}

void ResultScreen::ShowResult(bool win) {
    _result = win;
    Setup();
    Open();
    StartRoutine(Process());
}

void ResultScreen::Setup() {
    if (auto* title = TitleText.Get()) title->SetText(_result ? "YOU WIN" : "YOU LOSE");
    SetReward();
}

void ResultScreen::SetReward() { _finalReward = Game::Storage().InventoryStorage.Coins().UnclaimedValue(); }

void ResultScreen::OnClick() {
    if (LoadingScreen* loading = LoadingScreen::instance.Get())
        loading->LoadScene(HomeSceneIndex);
    else
        engine::LogError("Could not change scene: there is no LoadingScreen");
    Close();
}

engine::Routine ResultScreen::Process() {
    co_await engine::Wait(1.0f);
    float t = 0.0f;
    PlayCoinSound(true);
    while (t < 1.0f) {
        t += 2.0f * engine::Time::deltaTime;
        const float shown = static_cast<float>(_startingCoins) +
                            static_cast<float>(_finalReward - _startingCoins) * std::min(t, 1.0f);
        if (auto* text = DescriptionText.Get()) text->SetText(std::to_string(static_cast<int>(shown)));
        co_await engine::NextFrame();
    }
    _startingCoins = _finalReward;
    PlayCoinSound(false);
}

void ResultScreen::PlayCoinSound(bool play) {
    if (auto* sounds = soundsController.Get()) sounds->PlaySound(SoundName::coin, play);
}

}  // namespace quobble
