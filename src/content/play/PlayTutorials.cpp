#include "content/play/PlayTutorials.h"

#include <string>

#include "content/ui/TutorialContent.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/TutorialLaunchBall.h"
#include "ui/TutorialPopupSpawner.h"

namespace quobble {
namespace {

constexpr float DragLength = 2.2f;  // world units, about a third of the field's width
constexpr float HandScale = 0.9f;
// Launches fall under gravity: a drag that is to score aims above the ending.
constexpr float UpwardBias = 0.35f;

// Where the player should drag in `round` of the level numbered `level`: from the ball toward the
// ending. Straight up when the table has no such round.
glm::vec2 LaunchDirection(int level, int round) {
    if (!Game::HasDefinition()) return {0.0f, 1.0f};
    const GameDefinition& definition = Game::GameDefinition();
    const auto& sets = definition.LevelSetsData.LevelSets;
    for (const LevelsData& row : definition.LevelsData.dataArray) {
        if (row.Level() != level || round >= static_cast<int>(row.objectset.size())) continue;
        const int set = row.objectset[static_cast<size_t>(round)];
        if (set < 0 || set >= static_cast<int>(sets.size())) break;
        const LevelSetObject* ball = sets[static_cast<size_t>(set)].GetFirstObject(LevelSetObjectType::Ball);
        const LevelSetObject* end = sets[static_cast<size_t>(set)].GetFirstObject(LevelSetObjectType::End);
        if (!ball || !end) break;
        const glm::vec2 toEnd(end->Position.x - ball->Position.x, end->Position.y - ball->Position.y);
        if (glm::length(toEnd) < 0.01f) break;
        return glm::normalize(glm::normalize(toEnd) + glm::vec2(0.0f, UpwardBias));
    }
    return {0.0f, 1.0f};
}

// The hand fades in on the ball, presses, drags toward `direction`, lets go and fades; over again.
std::shared_ptr<const engine::AnimationClip> LaunchGesture(const std::string& name, glm::vec2 direction) {
    auto clip = std::make_shared<engine::AnimationClip>(name, engine::WrapMode::Loop);
    const std::string hand = TutorialTemplates::LaunchHandPath;
    const glm::vec3 start(0.0f, 0.0f, -0.5f);
    const glm::vec3 end = start + glm::vec3(direction * DragLength, 0.0f);
    clip->AnimatePosition(hand, {{0.0f, start}, {0.5f, start}, {1.3f, end}, {2.3f, end}}, engine::Interpolation::Smooth);
    const glm::vec3 up(HandScale), pressed(HandScale * 0.8f);
    clip->AnimateScale(hand, {{0.0f, up}, {0.4f, pressed}, {1.4f, pressed}, {1.6f, up}, {2.3f, up}});
    // The tip stays see-through, so that the ball shows under it.
    for (const auto& [path, opacity] : {std::pair{hand, 0.75f}, {hand + "/Core", 1.0f}, {hand + "/Halo", 0.6f}})
        clip->AnimateOpacity(path, {{0.0f, 0.0f}, {0.25f, opacity}, {1.5f, opacity}, {1.9f, 0.0f}, {2.3f, 0.0f}});
    return clip;
}

}  // namespace

void AddPlayTutorials(engine::Transform* popups) {
    engine::GameObject& tutorials = engine::GameObject::Create("Tutorials");

    auto& launch = tutorials.AddComponent<TutorialLaunchBall>();
    launch.tutorialTemplate = engine::Resources::Load(TutorialTemplates::LaunchHand);
    for (int level = 0; level <= TutorialLaunchBall::LastTutorialLevel; ++level)
        for (int round = 0; round < TutorialLaunchBall::ClipsPerLevel; ++round)
            launch.roundAnimation.push_back(LaunchGesture(
                "Launch" + std::to_string(level) + "_" + std::to_string(round), LaunchDirection(level, round)));

    auto& spawner = tutorials.AddComponent<TutorialPopupSpawner>();
    spawner.livesTutorialPopup = engine::Resources::Load(TutorialTemplates::LivesPopup);
    spawner.challengeTutorialPopup = engine::Resources::Load(TutorialTemplates::ChallengePopup);
    spawner.timerTutorialPopup = engine::Resources::Load(TutorialTemplates::TimerPopup);
    spawner.versusTutorialPopup = engine::Resources::Load(TutorialTemplates::VersusPopup);
    if (popups) spawner.root = &popups->gameObject();
}

}  // namespace quobble
