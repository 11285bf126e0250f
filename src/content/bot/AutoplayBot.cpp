#include "content/bot/AutoplayBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "modes/ChallengeDoneUI.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "modes/MultiplayerPlayer.h"
#include "playfield/PlayerController.h"
#include "playfield/bot/BotInput.h"
#include "puzzle/Board.h"
#include "puzzle/DraggablePiece.h"
#include "services/ConsentPopup.h"
#include "services/ads/LocalAdNetwork.h"
#include "ui/BasePopup.h"
#include "ui/MenuTutorial.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/ResultScreen.h"

namespace quobble {
namespace {

constexpr float RestSpeed = 0.08f;
constexpr int SettledSteps = 10;        // at rest this long before a retry
constexpr int StuckSteps = 40;          // at rest this long in flight: the shot is given up
constexpr int MaxFlightSteps = 700;     // 14 s
constexpr int ResultFrames = 110;       // the result pop-up is open this long (its count-up done) before its button
constexpr int MaxShotsPerRound = 12;
constexpr int LateSteps = 2;
constexpr int HomeSettleFrames = 150;
constexpr int HomeActionFrames = 20;

// The bot whose listeners are live; scene-loaded listeners cannot be removed, so they ask here.
AutoplayBot* active = nullptr;

// The player's own ball: the one-ball modes' PlayerController, or the versus ball that is "mine".
struct PlayerBall {
    bool hasHitEnd = false;
    const engine::Rigidbody2D* body = nullptr;
};

std::optional<PlayerBall> Ball() {
    if (const auto* ball = engine::FindObjectOfType<PlayerController>()) return PlayerBall{ball->hasHitEnd, ball->body()};
    for (const auto* ball : engine::FindObjectsOfType<MultiplayerPlayer>())
        if (ball->mine) return PlayerBall{ball->hasHitEnd, ball->body()};
    return std::nullopt;
}

}  // namespace

std::string AutoplayBot::Report::Line() const {
    const std::string row = progress == level ? "" : fmt::format(" row {}", level);
    return fmt::format("Level {} ({}){}: {} round{}, {} shot{}, {}", progress, mode, row, rounds, rounds == 1 ? "" : "s",
                       shots, shots == 1 ? "" : "s", won ? "won" : "lost");
}

void AutoplayBot::Summary::Add(const Report& report) {
    Count& count = modes[report.mode];
    (report.won ? count.won : count.lost) += 1;
    shots += report.shots;
    mostShots = std::max(mostShots, report.shots);
}

std::string AutoplayBot::Summary::Line(int progress, double seconds) const {
    int won = 0;
    int lost = 0;
    std::string perMode;
    for (const auto& [mode, count] : modes) {
        won += count.won;
        lost += count.lost;
        perMode += fmt::format("{}{} {}/{}", perMode.empty() ? "" : ", ", mode, count.won, count.won + count.lost);
    }
    const int levels = won + lost;
    return fmt::format("Autoplay: {} level{}, {} won, {} lost ({}); {:.1f} shots a level, at most {}; progress {}; {:.1f} s",
                       levels, levels == 1 ? "" : "s", won, lost, perMode,
                       levels ? static_cast<double>(shots) / levels : 0.0, mostShots, progress, seconds);
}

AutoplayBot::~AutoplayBot() { Uninstall(); }

void AutoplayBot::Prepare() {
    const auto& rows = Game::GameDefinition().LevelsData.dataArray;
    const auto& sets = Game::GameDefinition().LevelSetsData.LevelSets;
    const int n = static_cast<int>(rows.size());
    const int progress = Game::Storage().ProgressStorage.CurrentLevel();
    std::set<int> wanted, raced;
    const auto want = [&](int row) {
        const auto& entry = rows[static_cast<size_t>(row)];
        wanted.insert(entry.objectset.begin(), entry.objectset.end());
        if (entry.gamemode == GameMode::Versus) raced.insert(entry.objectset.begin(), entry.objectset.end());
    };
    for (int i = 0; i < levels_; ++i) {
        const int row = progress + i;
        if (row < n) {
            want(row);
        } else {
            // Past the last row the game draws one of the last 20.
            for (int r = std::max(0, n - 20); r < n; ++r) want(r);
            break;
        }
    }
    std::vector<int> indices;
    std::vector<LevelSet> unsolved;
    for (int index : wanted) {
        if (index < 0 || index >= static_cast<int>(sets.size()) || plans_.count(index)) continue;
        indices.push_back(index);
        unsolved.push_back(sets[static_cast<size_t>(index)]);
    }
    const std::vector<ShotSolver::Plan> plans = ShotSolver::Solve(unsolved);
    for (size_t i = 0; i < indices.size(); ++i) {
        ShotSolver::Plan& plan = plans_[indices[i]] = plans[i];
        if (!plan.solved()) engine::LogWarning(fmt::format("Autoplay: no launch scores in level set {}", indices[i]));
        // Against the opponent it is a race once the countdown has run down: the quickest goal first.
        if (raced.count(indices[i]) && plan.forces.size() > 1) {
            const LevelSet& set = sets[static_cast<size_t>(indices[i])];
            std::vector<std::pair<size_t, glm::vec2>> timed;
            for (const glm::vec2 force : plan.forces) timed.emplace_back(ShotSolver::Path(set, force, plan.launchStep).size(), force);
            std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t k = 0; k < timed.size(); ++k) plan.forces[k] = timed[k].second;
        }
    }
}

void AutoplayBot::Install() {
    if (installed_) return;
    installed_ = true;
    active = this;
    engine::Engine::Instance().AddSystem(this);
    static bool listening = false;
    if (!listening) {
        listening = true;
        engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
            if (active) active->SceneLoaded(scene.buildIndex());
        });
    }
    // A play scene may be there already.
    if (engine::SceneManager::GetActiveScene().buildIndex() == 1) SceneLoaded(1);
}

void AutoplayBot::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    if (active == this) active = nullptr;
    engine::Engine::Instance().RemoveSystem(this);
}

void AutoplayBot::SceneLoaded(int buildIndex) {
    homeFrames_ = 0;
    // Nobody taps an ad's close button for the bot: let house ads close when their countdown ends.
    for (auto* network : engine::FindObjectsOfType<LocalAdNetwork>()) network->autoClose = true;
    if (buildIndex != 1) return;
    LevelManager::OnLevelFinishedLoading.Add([] { if (active) active->Ready(); });
    GameModeBase::OnPlayerHitEnd.Add([] { if (active) active->Goal(); });
    Controls::OnReset.Add([] { if (active) active->BallReset(); });
    GameModeBase::OnPlayerReset.Add([] { if (active) active->PlayerWasReset(); });
    listenForResult_ = true;  // the result channel is renewed on the scene's first frame
    phase_ = Phase::Waiting;
    const CurrentGame& game = Game::CurrentGame();
    report_ = {game.CurrentLevelIndex, Game::Storage().ProgressStorage.CurrentLevel(),
               std::string(kGameModeNames.Name(game.LevelData.gamemode)), static_cast<int>(game.LevelsSetData.size()), 0,
               false};
}

void AutoplayBot::Ready() {
    const CurrentGame& game = Game::CurrentGame();
    const auto& objectset = game.LevelData.objectset;
    const int round = game.CurrentRound;
    plan_ = nullptr;
    if (round >= 0 && round < static_cast<int>(objectset.size())) {
        const auto it = plans_.find(objectset[static_cast<size_t>(round)]);
        if (it != plans_.end() && it->second.solved()) plan_ = &it->second;
    }
    if (!plan_) engine::LogWarning(fmt::format("Autoplay: no launch for round {} of level {}", round, report_.level));
    phase_ = Phase::Aiming;
    attempt_ = 0;
    needsSettle_ = false;
    stepsSinceReady_ = 0;
    restingSteps_ = 0;
}

void AutoplayBot::Goal() {
    // A goal that the mode answers by putting the ball back (a challenge row) is heard as a reset.
    const auto ball = Ball();
    if (phase_ == Phase::Flying && ball && ball->hasHitEnd) phase_ = Phase::Waiting;
}

void AutoplayBot::PlayerWasReset() {
    if (phase_ != Phase::Flying) return;
    phase_ = Phase::Aiming;
    needsSettle_ = true;
    restingSteps_ = 0;
}

void AutoplayBot::BallReset() {
    if (phase_ != Phase::Flying) return;
    phase_ = Phase::Aiming;
    attempt_ += 1;
    needsSettle_ = true;
    restingSteps_ = 0;
}

void AutoplayBot::LevelResult(bool won) {
    report_.won = won;
    phase_ = Phase::Result;
    resultFrames_ = 0;
}

void AutoplayBot::FixedStep(float /*dt*/) {
    ++stepsSinceReady_;
    ++flightSteps_;
    const auto ball = phase_ == Phase::Aiming || phase_ == Phase::Flying ? Ball() : std::nullopt;
    const engine::Rigidbody2D* body = ball ? ball->body : nullptr;
    restingSteps_ = body && glm::length(body->velocity()) < RestSpeed ? restingSteps_ + 1 : 0;
}

bool AutoplayBot::LaunchDue() const {
    const Controls* controls = engine::FindObjectOfType<Controls>();
    if (!plan_ || !controls || controls->hasShotBall) return false;
    // The solver flew the launch at plan_->launchStep; spinning obstacles come back to the same pose
    // every period (a slow frame may run past the step: a couple of steps late still flies true),
    // and after a reset the ball must have settled where the solver's ball did.
    const int since = stepsSinceReady_ - plan_->launchStep;
    if (since < 0 || (plan_->spinners && since % ShotSolver::SpinPeriodSteps > LateSteps)) return false;
    return !needsSettle_ || restingSteps_ >= SettledSteps;
}

void AutoplayBot::Launch() {
    const glm::vec2 force = plan_->forces[static_cast<size_t>(attempt_) % plan_->forces.size()];
    if (!BotInput::DragForLaunch(force)) return;
    const Controls* controls = engine::FindObjectOfType<Controls>();
    if (!controls || !controls->hasShotBall) return;  // the drag did not launch
    report_.shots += 1;
    phase_ = Phase::Flying;
    flightSteps_ = 0;
    restingSteps_ = 0;
}

void AutoplayBot::GiveUpShot() {
    if (engine::GameObject* button = engine::GameObject::Find("ResetBall")) BotInput::Tap(*button);
    // No HUD (or a hidden one): give up through the controls themselves.
    if (phase_ == Phase::Flying)
        if (Controls* controls = engine::FindObjectOfType<Controls>()) controls->ResetBall();
}

void AutoplayBot::HomeStep() {
    // Let the board settle and the earned pieces fly in; then one thing at a time.
    if (++homeFrames_ < HomeSettleFrames || homeFrames_ % HomeActionFrames != 0) return;
    for (BasePopup* popup : engine::FindObjectsOfType<BasePopup>()) {
        const auto* group = popup->GetComponent<engine::ui::CanvasGroup>();
        if (!group || !group->blocksRaycasts) continue;
        if (auto* consent = dynamic_cast<ConsentPopup*>(popup); consent && consent->DeclineAllButton) {
            // Decline all, then confirm: the confirm button takes the other buttons' place.
            const engine::ui::Button* decline = consent->DeclineAllButton.Get();
            BotInput::Tap(decline->gameObject().activeInHierarchy() || !consent->ConfirmButton
                              ? decline->gameObject()
                              : consent->ConfirmButton->gameObject());
        } else
            popup->Close();  // a rating or a message: no button of theirs should open a page
        return;
    }
    for (DraggablePiece* piece : engine::FindObjectsOfType<DraggablePiece>()) {
        if (!piece->IsDraggable() || piece->IsPlaced() || piece->IsHeld()) continue;
        const engine::Transform* parent = piece->transform().parent();
        const glm::vec3 cell(piece->TargetPosition(), 0.0f);
        const glm::vec3 target = (parent ? parent->TransformPoint(cell) : cell) - glm::vec3(DraggablePiece::draggingOffset, 0.0f);
        BotInput::DragTo(piece->gameObject(), target);
        return;
    }
    // The walk-through's copy lies over its button: pressed as a player follows the finger.
    if (const MenuTutorial* tutorial = engine::FindObjectOfType<MenuTutorial>())
        if (const engine::GameObject* step = tutorial->CurrentButton(); step && step->activeInHierarchy()) {
            BotInput::Tap(*step);
            return;
        }
    // A complete last board leaves nothing to play until the game has more boards: Play only says
    // so, and pressing it again and again would never end the run.
    const auto& boards = Game::Storage().BoardsStorage;
    if (static_cast<int>(boards.PlacedPieces().size()) >=
        Game::GameDefinition().BoardsData.GetBoardLength(Game::CurrentBoardIndex())) {
        stopReason_ = "the last board is complete";
        if (onFinished) onFinished();
        return;
    }
    if (const Board* board = engine::FindObjectOfType<Board>())
        if (engine::ui::Button* play = board->playButton.Get(); play && play->interactable && play->isActiveAndEnabled())
            BotInput::Tap(play->gameObject());
}

bool AutoplayBot::ClosePopupOverField() {
    // A won round of a Challenge level leaves its panel over the field until Next is pressed.
    for (const ChallengeDoneUI* done : engine::FindObjectsOfType<ChallengeDoneUI>()) {
        const engine::GameObject* panel = done->_challengeCompleted.Get();
        const engine::GameObject* next = done->_challengeNextButton.Get();
        if (!panel || !next || !panel->activeInHierarchy()) continue;
        if (++popupFrames_ >= HomeActionFrames * 3) {
            popupFrames_ = 0;
            BotInput::Tap(*next);
        }
        return true;
    }
    for (BasePopup* popup : engine::FindObjectsOfType<BasePopup>()) {
        const auto* group = popup->GetComponent<engine::ui::CanvasGroup>();
        if (!group || !group->blocksRaycasts || dynamic_cast<ResultScreen*>(popup)) continue;
        // After a moment: a game mode's explanation is closed with its button, an offer declined.
        if (++popupFrames_ >= HomeActionFrames * 3) {
            popupFrames_ = 0;
            const auto* message = dynamic_cast<Message_Screen*>(popup);
            if (message && message->_currentMessage == MessageType::none && message->ConfirmButton)
                BotInput::Tap(message->ConfirmButton->gameObject());
            else
                popup->Close();
        }
        return true;
    }
    popupFrames_ = 0;
    return false;
}

void AutoplayBot::ProcessInput() {
    if (listenForResult_ && engine::Time::frameCount > 0) {
        listenForResult_ = false;
        GameModeBase::OnLevelResult.Add([](bool won) { if (active) active->LevelResult(won); });
    }
    switch (phase_) {
        case Phase::Waiting:
            if (engine::SceneManager::GetActiveScene().buildIndex() == 0 && !finished() && stopReason_.empty()) HomeStep();
            // A pop-up at the start of a level pauses the game: the set is built once it is closed.
            else if (engine::SceneManager::GetActiveScene().buildIndex() == PlaySceneIndex) ClosePopupOverField();
            break;
        case Phase::Aiming:
            if (ClosePopupOverField()) break;
            if (report_.shots >= MaxShotsPerRound * std::max(report_.rounds, 1)) break;  // hopeless: leave it
            if (LaunchDue()) Launch();
            break;
        case Phase::Flying: {
            if (ClosePopupOverField()) break;
            const auto ball = Ball();
            if (ball && ball->hasHitEnd) break;
            if (flightSteps_ > MaxFlightSteps || (restingSteps_ >= StuckSteps && flightSteps_ > StuckSteps)) GiveUpShot();
            break;
        }
        case Phase::Result: {
            // The pop-up opens once the goal has had its moment.
            const ResultScreen* shown = engine::FindObjectOfType<ResultScreen>();
            const auto* group = shown ? shown->GetComponent<engine::ui::CanvasGroup>() : nullptr;
            if (group && !group->blocksRaycasts) break;
            if (++resultFrames_ != ResultFrames) break;
            played_ += 1;
            if (onLevelPlayed) onLevelPlayed(report_);
            if (finished()) {
                if (onFinished) onFinished();
                break;
            }
            if (shown && shown->ConfirmButton) BotInput::Tap(shown->ConfirmButton->gameObject());
            phase_ = Phase::Waiting;
            break;
        }
    }
}

}  // namespace quobble
