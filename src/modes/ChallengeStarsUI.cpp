/*
 * Builds the row of star slots when the mode is set up, then lights and clears them as goals and
 * resets are signalled. currentStars is both the number of lit stars and the index of the next
 * slot; OnPlayerHitEnd raises it and ResetChallengesStars zeroes it. Goals are not heard before
 * Initialize has subscribed to them. Once the level is completed, a routine waits for stars in
 * flight and hides the row.
 */
#include "modes/ChallengeStarsUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "modes/ChallengeMode.h"
#include "modes/ChallengeStar.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"

namespace quobble {

void ChallengeStarsUI::Awake() { ChallengeMode::OnModeSetup.Add(this, &ChallengeStarsUI::Initialize); }

void ChallengeStarsUI::Initialize() {
    totalStars = Game::CurrentGame().LevelData.limit;
    engine::ui::RectTransform* zone = starsZone.Get();
    if (zone) zone->gameObject().SetActive(true);
    const auto putOut = [this] { StartRoutine(ResetChallengesStars()); };
    // After a goal inside the row, ChallengeMode raises its own OnPlayerReset, which is not
    // subscribed to here, so sending the ball back for the next goal leaves the stars lit.
    Controls::OnReset.Add(this, putOut);
    LevelManager::OnLevelFinishedLoading.Add(this, putOut);
    GameModeBase::OnPlayerHitEnd.Add(this, &ChallengeStarsUI::OnPlayerHitEnd);
    GameModeBase::OnLevelCompleted.Add(this, [this] { StartRoutine(HideWhenLanded()); });
    GameModeBase::PauseTimersWithGame(*this);

    stars.clear();
    if (!zone || !starTemplate) {
        // The handlers are already subscribed at this point; with stars left empty, each goal ends
        // in the warning of OnPlayerHitEnd.
        engine::LogError("ChallengeStarsUI: no star slot or no row to put the stars in");
        return;
    }
    // Walks a copy of the list, because destroying a child at once changes the parent's own
    // children.
    for (engine::Transform* child : std::vector<engine::Transform*>(zone->transform().children()))
        engine::DestroyImmediate(child->gameObject());
    for (int i = 0; i < totalStars; ++i) {
        engine::GameObject& slot = engine::Instantiate(*starTemplate, &zone->transform());
        auto* star = slot.GetComponent<ChallengeStar>();
        // Added even when the template has no ChallengeStar, so that index i keeps matching goal i
        // + 1.
        stars.emplace_back(star);
        // A star's flight and clips stand still while the game is paused.
        if (star) {
            GameModeBase::PauseTimersWithGame(*star);
            if (auto* clips = star->anim.Get()) GameModeBase::PauseTimersWithGame(*clips);
        }
    }
}

void ChallengeStarsUI::OnPlayerHitEnd() {
    // The row ends the round at its last star; a goal beyond it has no slot to light.
    if (currentStars >= static_cast<int>(stars.size())) {
        engine::LogWarning(fmt::format("ChallengeStarsUI: no star slot left for goal {} of {}", currentStars + 1,
                                       stars.size()));
        return;
    }
    // An empty slot shows nothing but still counts, which keeps later goals on their own slots.
    if (auto* star = stars[static_cast<size_t>(currentStars)].Get()) star->Show();
    currentStars += 1;
}

engine::Routine ChallengeStarsUI::ResetChallengesStars() {
    // Taken and zeroed before the first wait, so a second reset during the sequence does not start
    // from the old count again.
    const int shown = currentStars;
    currentStars = 0;
    for (int i = 0; i < shown; ++i) {
        // With three stars lit, this hides slots 2, 1 and 0, with 0.3 seconds between them.
        if (auto* star = stars[static_cast<size_t>(shown - 1 - i)].Get()) star->Hide();
        co_await engine::Wait(0.3f);
    }
}

bool ChallengeStarsUI::StarInFlight() const {
    return std::any_of(stars.begin(), stars.end(), [](const engine::Ref<ChallengeStar>& star) {
        // The first test skips slots whose star is missing or destroyed, so they cannot hold up
        // the wait in HideWhenLanded.
        return star && star->Flying();
    });
}

engine::Routine ChallengeStarsUI::HideWhenLanded() {
    // The winning goal is heard by the mode first: its star starts after this.
    co_await engine::NextFrame();
    while (StarInFlight()) co_await engine::NextFrame();
    // The flying flag drops at the moment of landing, so without this wait the row would vanish
    // just as the last star arrives.
    co_await engine::Wait(LandedShowTime);
    // Only deactivated, not torn down: the slots remain until Initialize runs again, which shows
    // the zone and rebuilds them.
    if (auto* row = starsZone.Get()) row->gameObject().SetActive(false);
}

}  // namespace quobble
