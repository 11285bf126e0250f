/*
 * Handles one shot from drag to release. EnableControls opens the input, OnBeginDrag starts an
 * aim, OnDrag adds up the force and turns the strip, and OnEndDrag either raises OnLaunch or lets
 * the strip fade. hasShotBall closes the input from a launch until EnableControls runs again,
 * which a finished level build-up, a player reset and OnReset trigger. canReset and
 * draggedWhileReset help decide whether ResetBall may raise OnReset.
 */
#include "playfield/Controls.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "modes/GameModeBase.h"
#include "playfield/CurrentRound.h"
#include "playfield/LevelManager.h"

namespace quobble {

namespace {

constexpr float DragToForce = 8.0f;
constexpr float StripWidth = 0.12f;
constexpr float CloseSpeed = 3.0f;

// Screen pixels to the world plane z = 0.
std::optional<glm::vec2> WorldPoint(glm::vec2 screen) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::LogError("Controls: no main camera to turn the drag into world points");
        return std::nullopt;
    }
    return glm::vec2(cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f)));
}

}  // namespace

void Controls::Awake() {
    OnLaunch.Renew();
    LevelManager::OnLevelFinishedLoading.Add(this, &Controls::EnableControls);
    GameModeBase::OnPlayerHitEnd.Add(this, &Controls::BlockResetBall);
    GameModeBase::OnPlayerReset.Add(this, &Controls::EnableControls);
    GameModeBase::OnLevelCompleted.Add(this, &Controls::DisableControls);
    OnReset.Add(this, &Controls::EnableControls);
    dragDetector = GetComponent<engine::ui::Image>();
}

// Takes every listener off the two static channels, not just this object's own, so later listeners
// must subscribe anew.
void Controls::OnDestroy() {
    OnLaunch.RemoveAll();
    OnReset.RemoveAll();
}

// Without a ball entry the last start position is kept and the input opens all the same.
void Controls::EnableControls() {
    if (const LevelSetObject* ball = CurrentRoundEntry(LevelSetObjectType::Ball, "EnableControls"))
        playerPosOffset = glm::vec2(ball->Position);
    hasShotBall = false;
    SetDetector(true);
    canReset = true;
}

// hasShotBall is set here without a shot, as a lock: with _aiming cleared too, a drag already
// under way neither adds force nor launches on release.
void Controls::DisableControls() {
    hasShotBall = true;
    _aiming = false;
    if (pullFurtherHint) pullFurtherHint->SetActive(false);
    SetDetector(false);
    canReset = false;
}

void Controls::BlockResetBall() { canReset = false; }

void Controls::ResetBall() {
    if (hasShotBall && !draggedWhileReset && canReset) OnReset.Raise();
}

void Controls::SetDetector(bool accepts) {
    if (dragDetector) dragDetector->raycastTarget = accepts;
}

void Controls::OnBeginDrag(engine::PointerEventData& data) {
    // The finger that started the aim keeps it: another one touching down meanwhile is ignored.
    if (_aiming) return;
    if (hasShotBall) {
        // A drag begun while the input is locked blocks ResetBall until a new aim starts.
        draggedWhileReset = true;
        return;
    }
    const auto start = WorldPoint(data.position);
    if (!start) return;
    // A fade still running from the last short drag would hide the new strip.
    StopAllRoutines();
    if (ballFx) ballFx->color = engine::Colors::white;
    ballLaunchForce = glm::vec2(0.0f);
    draggedWhileReset = false;
    dragStartPoint = *start;
    _aiming = true;
    _aimPointer = data.pointerId;
    SetupBallDrag();
}

void Controls::SetupBallDrag() {
    if (ballDrag) {
        ballDrag->transform().SetPosition(glm::vec3(playerPosOffset, 0.0f));
        // Scale zero hides the pivot until the first OnDrag gives it a length.
        ballDrag->transform().SetLocalScale(glm::vec3(0.0f));
    }
    if (ballFx) ballFx->transform().SetLocalScale({StripWidth, 1.0f, 1.0f});
}

void Controls::OnDrag(engine::PointerEventData& data) {
    if (hasShotBall || !_aiming || data.pointerId != _aimPointer) return;
    // Only this event's movement is added, so the force is the sum of the steps; at the default
    // force one world unit adds 8 * 3.1 = 24.8.
    const auto previous = WorldPoint(data.position - data.delta);
    const auto current = WorldPoint(data.position);
    if (!previous || !current) return;
    ballLaunchForce += (*current - *previous) * DragToForce * force;
    ShowStrength(glm::length(ballLaunchForce) > MinForce);
    const float distance = glm::distance(dragStartPoint, *current);
    if (!ballDrag) return;
    // The look target is the drag vector laid off from the ball's start: a drag from (1, 1) to (3,
    // 1) with the ball at (0, -4) looks at (2, -4) with length 2. A drag of zero length has no
    // direction, so it leaves the turn as it was.
    engine::Transform& pivot = ballDrag->transform();
    pivot.SetLocalScale({2.0f, 2.0f, distance});
    // The pivot's up faces the camera, so the strip lying along its forward axis stays in view
    // whatever the drag's direction.
    if (distance > 0.0f)
        pivot.LookAt(glm::vec3(*current - dragStartPoint + playerPosOffset, 0.0f), {0.0f, 0.0f, -1.0f});
}

void Controls::ShowStrength(bool launches) {
    if (ballFx) ballFx->color = launches ? engine::Colors::white : weakAimColor;
    if (engine::GameObject* hint = pullFurtherHint.Get()) {
        hint->SetActive(!launches);
        glm::vec3 at = glm::vec3(playerPosOffset, 0.0f) + pullFurtherOffset;
        // Only x is held to the limit: with the default values, a ball at x = 3 gets its hint at
        // 2.2.
        at.x = std::clamp(at.x, -pullFurtherMaxX, pullFurtherMaxX);
        hint->transform().SetPosition(at);
    }
}

void Controls::OnEndDrag(engine::PointerEventData& data) {
    // Only the end of the aiming finger's drag may launch.
    if (!_aiming || data.pointerId != _aimPointer) return;
    _aiming = false;
    if (pullFurtherHint) pullFurtherHint->SetActive(false);
    if (hasShotBall || draggedWhileReset) return;
    const float magnitude = glm::length(ballLaunchForce);
    // Cuts the length and keeps the direction: a force of 12000 is multiplied by 0.75 to give
    // 9000. magnitude keeps the old value, which still passes the next test because MaxForce lies
    // above MinForce.
    if (magnitude > MaxForce) ballLaunchForce *= MaxForce / magnitude;
    if (magnitude > MinForce) {
        OnLaunch.Raise(ballLaunchForce);
        canReset = true;
        ballLaunchForce = glm::vec2(0.0f);
        hasShotBall = true;
        StartRoutine(CloseEffect(true));
        SetDetector(false);
    } else {
        hasShotBall = false;
        StartRoutine(CloseEffect(false));
    }
}

engine::Routine Controls::CloseEffect(bool shot) {
    if (shot) {
        // The strip narrows to nothing in about a third of a second while staying opaque.
        float s = 1.0f;
        while (ballFx) {
            ballFx->transform().SetLocalScale({StripWidth * s, 1.0f, 1.0f});
            ballFx->color = {1.0f, 1.0f, 1.0f, std::min(ballFx->color.a + 0.2f, 1.0f)};
            s = std::max(s - CloseSpeed * engine::Time::deltaTime, 0.0f);
            ballFx->transform().SetLocalScale({StripWidth * s, 1.0f, 1.0f});
            co_await engine::NextFrame();
            if (s <= 0.0f) break;
        }
    } else {
        // Fades from the strip's current alpha at 3 a second, so 0.9 takes about 0.3 seconds; the
        // colour turns white at the first step.
        float a = ballFx ? ballFx->color.a : 0.0f;
        while (ballFx && a > 0.0f) {
            a = std::max(a - CloseSpeed * engine::Time::deltaTime, 0.0f);
            ballFx->color = {1.0f, 1.0f, 1.0f, a};
            co_await engine::NextFrame();
        }
    }
}

}  // namespace quobble
