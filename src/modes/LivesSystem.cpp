/*
 * Counts the lives of a level, mirrors them in icons and decides when running out loses. Awake
 * subscribes to the set-up event alone; Initialize then ties ball resets to LoseLife, rewards to
 * AddLives and a refused offer to OnWarningIgnored. The first time the lives run out raises
 * OnWarning and leaves the outcome to one of the last two; the next time raises a lost result.
 */
#include "modes/LivesSystem.h"

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "modes/GameModeBase.h"
#include "modes/StoryMode.h"
#include "playfield/Controls.h"
#include "ui/RewardedAd_Screen.h"

namespace quobble {

void LivesSystem::Awake() { StoryMode::OnModeSetup.Add(this, &LivesSystem::Initialize); }

void LivesSystem::OnDestroy() {
    StoryMode::OnModeSetup.RemoveOwner(this);
    GameModeBase::OnWarningIgnored.RemoveOwner(this);
    RewardedAd_Screen::OnRewardReceived.RemoveOwner(this);
    Controls::OnReset.RemoveOwner(this);
}

void LivesSystem::Initialize() {
    GameModeBase::OnWarningIgnored.Add(this, &LivesSystem::OnWarningIgnored);
    RewardedAd_Screen::OnRewardReceived.Add(this, &LivesSystem::AddLives);
    Controls::OnReset.Add(this, &LivesSystem::LoseLife);
    if (auto* holder = livesHolder.Get()) holder->SetActive(true);
    currentLives = Game::CurrentGame().LevelData.limit;
    // With a limit of 3 and five icons, icons 0 to 2 show and the other two are hidden.
    for (size_t i = 0; i < lives.size(); ++i)
        if (auto* icon = lives[i].Get()) {
            icon->SetActive(static_cast<int>(i) < currentLives);
            GameModeBase::PauseClipsWithGame(icon);
        }
}

void LivesSystem::LoseLife() {
    if (currentLives <= 0) {
        engine::LogError("LivesSystem: Could not LoseLife as there are no lives left");
        return;
    }
    currentLives -= 1;
    // The count is already lowered, so it is the index of the lost life's icon: going from 3 to 2
    // plays icon 2.
    if (currentLives < static_cast<int>(lives.size()))
        if (auto* icon = lives[static_cast<size_t>(currentLives)].Get())
            if (auto* animation = icon->GetComponent<engine::Animation>()) animation->Play();
    if (currentLives > 0) return;
    if (currentWarnings >= WarningsLimit) {
        GameModeBase::OnLevelResult.Raise(false);
        return;
    }
    currentWarnings += 1;
    GameModeBase::OnWarning.Raise();
}

void LivesSystem::AddLives(int amount) {
    for (int added = 0; added < amount; ++added) {
        // Lives beyond the icons count without an icon.
        if (currentLives < static_cast<int>(lives.size()))
            if (auto* icon = lives[static_cast<size_t>(currentLives)].Get()) {
                icon->SetActive(true);
                if (auto* animation = icon->GetComponent<engine::Animation>()) animation->Stop();
                // Undoes any scale the losing clip left behind, so the regained life shows at full
                // size.
                icon->transform().SetLocalScale(glm::vec3(1.0f));
            }
        currentLives += 1;
    }
}

void LivesSystem::OnWarningIgnored() {
    // A reward that came first has lifted the count above zero, and ignoring the offer then must
    // not lose the level.
    if (currentLives <= 0) GameModeBase::OnLevelResult.Raise(false);
}

}  // namespace quobble
