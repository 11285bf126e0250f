/*
 * Gives the page's script a JSON view of the running game through two exported C functions.
 * StartWebStatus creates the one WebStatus and adds it to the engine as a system; its FixedStep
 * and Render keep counters that Status reads when the page asks. On a test page StartWebStatus
 * also plans launches with AutoplayBot and hooks level loading, so that the step count and the
 * planned launch steps start from the same moment. Both exported functions return a pointer into
 * one shared string, so the caller must copy the text before calling either again.
 */
#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "app/WebStatus.h"
#include "content/bot/AutoplayBot.h"
#include "content/DefinitionAsset.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "modes/GameModeBase.h"
#include "modes/MultiplayerPlayer.h"
#include "persistence/Storage.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "playfield/PlayerController.h"
#include "playfield/bot/BotInput.h"
#include "puzzle/Board.h"
#include "puzzle/DraggablePiece.h"
#include "services/ConsentPopup.h"
#include "services/ads/HouseAd.h"
#include "ui/BasePopup.h"
#include "ui/MenuTutorial.h"
#include "ui/ResultScreen.h"

namespace quobble {
namespace {

using nlohmann::json;

// Rounds to a tenth of a window unit: 12.345 becomes 123.45, then 123, then 12.3.
json Point(glm::vec2 screen) {
    const glm::vec2 p = engine::Platform::Instance().ScreenToWindow(screen);
    return json::array({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
}

json PointOf(const engine::GameObject& object) { return Point(BotInput::ScreenPoint(object)); }

// A launch for the test to drag, and the phases of the spinners (steps after launchStep, modulo
// their period) at which it still scores: a finger cannot keep to one physics step.
struct TestLaunch {
    glm::vec2 force{0.0f};
    // Counted in physics steps from LevelReady, the same origin as steps_.
    int launchStep = 0;
    bool spinners = false;
    // The last phase of the unbroken run of scoring phases that starts at 0; it is read only when
    // spinners is set.
    int lastPhase = 0;
};

class WebStatus : public engine::EngineSystem {
public:
    // Filled once by StartWebStatus. A level set with no entry gets no "launch" in the status.
    std::map<int, TestLaunch> launches;  // by level-set index, when the page is a test

    void FixedStep(float) override {
        // The ball is kept from step to step: finding it walks every object of the scenes.
        engine::Rigidbody2D* body = ballBody_.Get();
        // An inactive ball is looked up again too, since another one may have taken its place.
        // While no ball is active the search repeats on every step.
        if (!body || !body->gameObject().activeInHierarchy()) ballBody_ = body = BallBody();
        // Counts consecutive slow steps; one faster step, or having no ball, starts again from 0.
        restingSteps_ = body && glm::length(body->velocity()) < 0.05f ? restingSteps_ + 1 : 0;
        // Paused, the spinners stand still: their phase is the count of steps played.
        if (!GameModeBase::IsGamePaused()) ++steps_;
        // Counts paused steps too, unlike steps_, because it measures how many steps fit in a
        // frame.
        ++stepsThisFrame_;
    }
    // Must run at each level load, or the launch steps would be compared with a count from an
    // earlier level.
    void LevelReady() { steps_ = 0; }

    void Render() override {
        // Closes the count for this frame: three FixedStep calls since the last Render leave 3
        // here and start the next frame at 0.
        lastFrameSteps_ = std::exchange(stepsThisFrame_, 0);
        // The flag makes this a single notice, even when the home scene is loaded again later.
        if (homeShown_ || engine::SceneManager::GetActiveScene().buildIndex() != 0) return;
        homeShown_ = true;
        EM_ASM({
            if (Module.quobbleHomeShown) Module.quobbleHomeShown();
        });
    }

    // Built afresh from the live scenes on each call. "popups" and "pieces" are always present, if
    // empty, while "ad", "tutorialButton", "play" and "ball" appear only when there is something
    // to report, so a reader must test for them.
    json Status() const {
        json status;
        status["scene"] = engine::SceneManager::GetActiveScene().buildIndex();
        status["level"] = Game::Storage().ProgressStorage.CurrentLevel();
        json popups = json::array();
        for (BasePopup* popup : engine::FindObjectsOfType<BasePopup>()) {
            const auto* group = popup->GetComponent<engine::ui::CanvasGroup>();
            // A pop-up counts as open only while its canvas group blocks touches; one without a
            // group is left out.
            if (!group || !group->blocksRaycasts || !popup->gameObject().activeInHierarchy()) continue;
            json entry = {{"name", popup->gameObject().name}};
            if (dynamic_cast<ConsentPopup*>(popup)) entry["kind"] = "consent";
            if (const auto* result = dynamic_cast<ResultScreen*>(popup)) {
                entry["kind"] = "result";
                entry["won"] = result->result();
            }
            json buttons = json::object();
            // Keyed by object name, so of two usable buttons with the same name in a pop-up only
            // the later one is reported.
            for (engine::ui::Button* button : popup->gameObject().GetComponentsInChildren<engine::ui::Button>())
                if (button->interactable && button->isActiveAndEnabled())
                    buttons[button->gameObject().name] = PointOf(button->gameObject());
            entry["buttons"] = std::move(buttons);
            popups.push_back(std::move(entry));
        }
        status["popups"] = std::move(popups);
        // The house advertisement over everything: its close button once the countdown ends.
        for (const HouseAd* ad : engine::FindObjectsOfType<HouseAd>()) {
            if (!ad->gameObject().activeInHierarchy()) continue;
            json entry = {{"countdownDone", ad->countdownDone()}};
            if (const engine::ui::Button* close = ad->closeButton.Get(); close && close->interactable && close->isActiveAndEnabled())
                entry["close"] = PointOf(close->gameObject());
            status["ad"] = std::move(entry);
        }
        if (const MenuTutorial* tutorial = engine::FindObjectOfType<MenuTutorial>())
            if (const engine::GameObject* step = tutorial->CurrentButton(); step && step->activeInHierarchy())
                status["tutorialButton"] = PointOf(*step);
        if (const Board* board = engine::FindObjectOfType<Board>())
            if (engine::ui::Button* play = board->playButton.Get(); play && play->interactable && play->isActiveAndEnabled())
                status["play"] = PointOf(play->gameObject());
        json pieces = json::array();
        for (DraggablePiece* piece : engine::FindObjectsOfType<DraggablePiece>()) {
            if (!piece->IsDraggable() || piece->IsPlaced() || piece->IsHeld()) continue;
            const engine::Camera* cam = engine::Camera::main();
            if (!cam) continue;
            const engine::Transform* parent = piece->transform().parent();
            const glm::vec3 cell(piece->TargetPosition(), 0.0f);
            // TargetPosition is in the parent's space and is taken to world space before
            // projection. The dragging offset is then subtracted, so "to" is not the cell's own
            // point but lies that offset away from it.
            const glm::vec3 target =
                (parent ? parent->TransformPoint(cell) : cell) - glm::vec3(DraggablePiece::draggingOffset, 0.0f);
            pieces.push_back({{"from", PointOf(piece->gameObject())}, {"to", Point(glm::vec2(cam->WorldToScreenPoint(target)))}});
        }
        status["pieces"] = std::move(pieces);
        // What the saved board holds (the scene also shows a placed hint of the next cell).
        const auto& boards = Game::Storage().BoardsStorage;
        status["board"] = {{"current", boards.CurrentBoard()}, {"placed", boards.PlacedPieces().size()},
                           {"unplaced", boards.UnplacedPieces().size()}};
        if (const Controls* controls = engine::FindObjectOfType<Controls>()) {
            const CurrentGame& game = Game::CurrentGame();
            json ball = {{"shot", controls->hasShotBall}, {"restingSteps", restingSteps_}, {"round", game.CurrentRound}};
            const auto& objectset = game.LevelData.objectset;
            // The round can lie outside the level's list, and indexing without this check would
            // then read past its end.
            if (game.CurrentRound >= 0 && game.CurrentRound < static_cast<int>(objectset.size())) {
                const auto it = launches.find(objectset[static_cast<size_t>(game.CurrentRound)]);
                glm::vec2 from, offset;
                // LaunchDrag fills from and offset, which are used only when it answers true.
                if (it != launches.end() && BotInput::LaunchDrag(it->second.force, from, offset)) {
                    const TestLaunch& launch = it->second;
                    // A release now reaches the controls in the next frame, after its physics
                    // steps: as many as the last frame's, when frames come evenly (software GL
                    // in a test browser runs a few frames a second, so several steps each).
                    const int since = steps_ - launch.launchStep + lastFrameSteps_;
                    const int phase = since % ShotSolver::SpinPeriodSteps;
                    // Without spinners any moment from the launch step on will do. With them one
                    // phase is held back as a margin: a lastPhase of 4 allows phases 0 to 3, while
                    // 0 and 1 both allow phase 0 only.
                    const bool release = since >= 0 && (!launch.spinners || phase <= std::max(0, launch.lastPhase - 1));
                    // Before the launch step the phase is the negative distance to it: -12 means
                    // twelve steps to go.
                    ball["launch"] = {{"from", Point(from)}, {"to", Point(from + offset)}, {"release", release},
                                      {"spinners", launch.spinners}, {"phase", since >= 0 ? phase : since}};
                }
            }
            if (engine::GameObject* reset = engine::GameObject::Find("ResetBall"); reset && reset->activeInHierarchy())
                ball["reset"] = PointOf(*reset);
            status["ball"] = std::move(ball);
        }
        return status;
    }

private:
    // Prefers a PlayerController; failing that, takes the multiplayer ball marked as mine, so
    // another player's ball is never followed. Null when there is neither.
    static engine::Rigidbody2D* BallBody() {
        if (const auto* ball = engine::FindObjectOfType<PlayerController>()) return ball->body();
        for (const auto* ball : engine::FindObjectsOfType<MultiplayerPlayer>())
            if (ball->mine) return ball->body();
        return nullptr;
    }

    engine::Ref<engine::Rigidbody2D> ballBody_;
    bool homeShown_ = false;
    int restingSteps_ = 0;
    int steps_ = 0;
    int stepsThisFrame_ = 0;
    int lastFrameSteps_ = 0;
};

WebStatus* status = nullptr;
// Holds the text behind the pointer last returned to the page; a local string would be gone by the
// time the page read it.
std::string answer;

}  // namespace

void StartWebStatus() {
    // A repeated call must not add a second system or hook scene loading twice.
    if (status) return;
    status = new WebStatus();
    engine::Engine::Instance().AddSystem(status);
    const bool test = EM_ASM_INT({ return new URLSearchParams(location.search).has('test') ? 1 : 0; });
    if (!test) return;
    // The sets of the next level, solved as the autoplay bot does before any scene exists.
    AutoplayBot planner(1);
    // Set before the planning and before the level sets are read from it below.
    Game::InitializeDefinition(DefinitionAsset());
    planner.Prepare();
    const auto& sets = Game::GameDefinition().LevelSetsData.LevelSets;
    // Caps the search at eight phases, 0 to 7, for each force.
    constexpr int Widest = 8;
    for (const auto& [index, plan] : planner.plans()) {
        // A set without a solution gets no entry, so the page is offered no launch for it.
        if (!plan.solved()) continue;
        TestLaunch best{plan.forces.front(), plan.launchStep, plan.spinners, 0};
        if (plan.spinners)
            for (const glm::vec2 force : plan.forces) {
                int last = 0;
                // Stops at the first miss, so the phases up to last have no gap. With a launch
                // step of 40, hits at 41 and 42 and a miss at 43 give a last of 2, even if 44
                // would score again.
                while (last + 1 < Widest && ShotSolver::Scores(sets[static_cast<size_t>(index)], force, plan.launchStep + last + 1))
                    ++last;
                // Only a longer run replaces the best, so on a tie the earlier force stays.
                if (last > best.lastPhase) best = {force, plan.launchStep, true, last};
            }
        status->launches[index] = best;
        engine::LogInfo(fmt::format("Test launch for level set {}: force ({:.0f}, {:.0f}) at step {}, phases 0 to {}", index,
                                    best.force.x, best.force.y, best.launchStep, best.lastPhase));
    }
    // The play scene renews the level channels: listen again on every load, as the bot does.
    engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
        if (scene.buildIndex() == 1) LevelManager::OnLevelFinishedLoading.Add([] { status->LevelReady(); });
    });
}

}  // namespace quobble

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quobble_status() {
    using namespace quobble;
    // Answers an empty object until StartWebStatus has run, so the page may ask at any time.
    answer = status ? status->Status().dump() : "{}";
    return answer.c_str();
}

// Frame work times since the last call: how many, their mean, median and 90th percentile, in ms.
EMSCRIPTEN_KEEPALIVE const char* quobble_frame_times() {
    using namespace quobble;
    std::vector<float> times = engine::Platform::Instance().TakeFrameWorkTimes();
    nlohmann::json summary = {{"count", times.size()}};
    // With no frames only the count of 0 is given; the divisions and indexes below need at least
    // one time.
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (float t : times) sum += t;
        summary["mean"] = sum / static_cast<double>(times.size());
        // Both indexes stay below the size. For ten sorted times the median is index 5, the sixth
        // smallest, and the 90th percentile is index 9, the largest.
        summary["median"] = times[times.size() / 2];
        summary["p90"] = times[times.size() * 9 / 10];
        summary["max"] = times.back();
    }
    answer = summary.dump();
    return answer.c_str();
}
}
