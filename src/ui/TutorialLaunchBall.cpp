/*
 * Shows an animated hand at the ball and takes it away again in step with the game's events. Start
 * sets up the first hand and subscribes to level loading, resets and launches; above the last
 * tutorial level it subscribes to nothing. SetupTutorial reuses the hand while instance is set,
 * and Clear destroys it and empties instance, so the next setup creates a new one.
 */
#include "ui/TutorialLaunchBall.h"

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"

namespace quobble {

void TutorialLaunchBall::Start() {
    if (Game::CurrentGame().LevelData.Level() > LastTutorialLevel) return;
    SetupTutorial();
    LevelManager::OnLevelFinishedLoading.Add(this, &TutorialLaunchBall::SetupTutorial);
    Controls::OnReset.Add(this, &TutorialLaunchBall::SetupTutorial);
    Controls::OnLaunch.Add(this, &TutorialLaunchBall::OnLaunch);
}

void TutorialLaunchBall::SetupTutorial() {
    const CurrentGame& current = Game::CurrentGame();
    // The clip is picked by round and level together, so that is what must be in range: a round
    // beyond the authored clips shows no hand instead of reading past them.
    const int clipIndex = current.CurrentRound + current.LevelData.Level() * ClipsPerLevel;
    // The round is tested on its own because a negative one can still give a valid index: round -1
    // on level 1 is -1 + 1 * 2 = 1, the clip of level 0, round 1.
    if (current.CurrentRound < 0 || clipIndex < 0 || clipIndex >= static_cast<int>(roundAnimation.size()) ||
        !roundAnimation[static_cast<size_t>(clipIndex)]) {
        Clear();
        return;
    }
    if (!instance) {
        if (!tutorialTemplate) {
            engine::LogWarning("TutorialLaunchBall: no hand template");
            return;
        }
        engine::GameObject& hand = engine::Instantiate(*tutorialTemplate, root ? &root->transform() : nullptr);
        instance = hand.GetComponent<engine::Animation>();
        if (!instance) instance = &hand.AddComponent<engine::Animation>();
    }
    // Without a level set, or without a ball in it, the hand stays where it is and the clip still
    // plays.
    if (const LevelSet* set = current.CurrentLevelSet())
        if (const LevelSetObject* ball = set->GetFirstObject(LevelSetObjectType::Ball))
            instance->transform().SetPosition(ball->Position);
    const auto& clip = roundAnimation[static_cast<size_t>(clipIndex)];
    instance->AddClip(clip);
    instance->SetClip(clip->name);
    instance->Play(clip->name);
}

void TutorialLaunchBall::Clear() {
    if (auto* hand = instance.Get()) engine::Destroy(hand->gameObject());
    instance = {};
}

}  // namespace quobble
