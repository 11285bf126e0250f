#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "playfield/bot/ShotSolver.h"

namespace quobble {

// Plays levels by itself, through the input a player uses: on every round it drags the launch the
// shot solver found for the round's level set, at the step the solver flew it; a ball that comes to
// rest elsewhere is given up with the HUD's reset button and the next launch is tried; after the
// result it presses the result pop-up's button. On the home screen it answers the consent pop-up
// (declining), closes any other pop-up, drags the earned pieces into their cells and presses Play.
//
// Prepare() solves the sets the coming levels can play before any scene exists (the solver uses
// the engine as its sandbox); Install() then puts the bot into the frame loop.
class AutoplayBot : public engine::EngineSystem {
public:
    struct Report {
        int level = 0;        // the level-table row played
        int progress = 0;     // the player's level, past the table's end a replayed row
        std::string mode;
        int rounds = 0;
        int shots = 0;
        bool won = false;
        // "Level 3 (Lives): 2 rounds, 3 shots, won"; a replayed row as "Level 140 (Lives) row 84: ..."
        std::string Line() const;
    };

    // What a run came to: levels won and lost per mode and the shots they took.
    struct Summary {
        struct Count {
            int won = 0;
            int lost = 0;
        };
        std::map<std::string, Count> modes;
        int shots = 0;
        int mostShots = 0;
        void Add(const Report& report);
        // "Autoplay: 200 levels, 197 won, 3 lost (Challenge 40/40, ...); 2.4 shots a level, at most
        // 12; progress 200; 81.2 s"
        std::string Line(int progress, double seconds) const;
    };

    explicit AutoplayBot(int levels) : levels_(levels) {}
    ~AutoplayBot() override;

    void Prepare();
    void Install();
    void Uninstall();

    // Called when a level's result is in, with the result pop-up on the screen.
    std::function<void(const Report&)> onLevelPlayed;
    // Called once the last level's result is in, or when the bot stops early (stopReason() says why).
    std::function<void()> onFinished;

    int levelsPlayed() const { return played_; }
    bool finished() const { return played_ >= levels_; }
    // Why the bot stopped before its levels were played; empty while it goes on or once they are.
    const std::string& stopReason() const { return stopReason_; }
    const std::map<int, ShotSolver::Plan>& plans() const { return plans_; }

    void FixedStep(float dt) override;
    void ProcessInput() override;

private:
    enum class Phase { Waiting, Aiming, Flying, Result };

    void SceneLoaded(int buildIndex);
    void Ready();
    void Goal();
    void PlayerWasReset();
    void BallReset();
    void LevelResult(bool won);
    bool LaunchDue() const;
    void Launch();
    void GiveUpShot();
    // On the home screen: answer the pop-ups, put the earned pieces in, press Play.
    void HomeStep();
    // A pop-up open over the field (an offer when the lives run out): closes it; true if there was one.
    bool ClosePopupOverField();

    int levels_;
    int played_ = 0;
    bool installed_ = false;
    bool listenForResult_ = false;
    std::map<int, ShotSolver::Plan> plans_;  // by level-set index

    Phase phase_ = Phase::Waiting;
    const ShotSolver::Plan* plan_ = nullptr;
    int attempt_ = 0;
    bool needsSettle_ = false;  // the ball was put back: it must rest where the solver's did
    int popupFrames_ = 0;
    int stepsSinceReady_ = 0;
    int restingSteps_ = 0;
    int flightSteps_ = 0;
    int resultFrames_ = 0;
    int homeFrames_ = 0;
    Report report_;
    std::string stopReason_;
};

}  // namespace quobble
