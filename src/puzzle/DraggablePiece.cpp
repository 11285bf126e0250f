/*
 * Takes a jigsaw piece from its arrival to its cell. Construct either fixes it in place or starts
 * InitialLerping towards the tray; the pointer handlers then lift, move and release it, and a
 * release leads to Place or ReturnToTray. The handlers and both routines share heldBy_: a routine
 * checks it before each step and gives up its control of the transform once a pointer holds the
 * piece. Place clears isDraggable_, after which the handlers ignore the piece.
 */
#include "puzzle/DraggablePiece.h"

#include <algorithm>

#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "persistence/Storage.h"

namespace quobble {

void DraggablePiece::Construct(bool isPlaced, glm::vec2 targetPos, float snapDistance, int pieceNumber,
                               PuzzlePieceIndex pieceIndex, std::function<void()> onPlaced, TraySlot tray) {
    targetPos_ = targetPos;
    snapDistance_ = snapDistance;
    onPlaced_ = std::move(onPlaced);
    isPlaced_ = isPlaced;
    pieceIndex_ = pieceIndex;
    engine::Transform& t = transform();
    // Read before the scale is reduced for the tray below; every later size is worked out from
    // this one, so the template's scale must already fit the cell.
    boardScale_ = t.localScale();
    if (isPlaced) {
        t.SetLocalPosition({targetPos, 0.0f});
        SetColliderEnabled(false);
    } else {
        isDraggable_ = true;
        // The slot lies 0.5 below the piece's own z. For a piece at z 0 that is -0.5, the same
        // depth OnPointerUp gives a released piece.
        rest_ = glm::vec3(tray.point, t.localPosition().z - 0.5f);
        restScale_ = tray.scale;
        // From off screen in the board's plane, straight towards the slot (a slot at the origin
        // is thrown from above).
        const glm::vec2 from = glm::length(tray.point) > 0.0f ? glm::normalize(tray.point) : glm::vec2(0.0f, 1.0f);
        // With the default distance of 1000, a slot at (300, 0) gives a start at (1000, 0), and a
        // slot at the origin gives (0, 1000).
        const glm::vec3 start(from * throwInitialDistance, rest_.z);
        StartRoutine(InitialLerping(start, rest_, static_cast<float>(pieceNumber)));
        if (auto* o = outline.Get()) o->SetActive(true);
        t.SetLocalScale(boardScale_ * restScale_);
        // The routine sets no position during its delay, so the piece has to be put at the start
        // here; piece number 3 waits there for 3 seconds.
        t.SetPosition(start);
    }
    // The children copy the piece's own mesh, so that mesh must be set before Construct is called.
    if (auto* own = GetComponent<engine::MeshFilter>())
        for (const auto& filter : meshFilters)
            if (filter) filter->SetSharedMesh(own->sharedMesh());
}

engine::Routine DraggablePiece::InitialLerping(glm::vec3 startPosition, glm::vec3 endPosition, float initialDelay) {
    // The tutorial may run this on its own component: the piece can go first.
    const engine::Ref<DraggablePiece> self(this);
    co_await engine::Wait(initialDelay);
    // The order matters: IsHeld reads a member, so the piece must be known to exist first.
    if (!self || IsHeld()) co_return;
    PlaySound(onReceiveSound);
    const float duration = 1.0f;
    for (float time = 0.0f; time < duration; time += engine::Time::deltaTime) {
        // Caught in flight: the player's hand wins over the flight.
        if (IsHeld()) co_return;
        // The ease covers most of the way early: at half the time k is 1 - 0.5 * 0.5 * 0.5 =
        // 0.875.
        const float k = std::clamp(EaseOutCubic(time / duration), 0.0f, 1.0f);
        transform().SetPosition(startPosition + (endPosition - startPosition) * k);
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // The last step of the loop has k below 1, so the end point is set exactly.
    transform().SetPosition(endPosition);
    if (auto* idle = idleAnimation.Get()) idle->Play();
}

void DraggablePiece::PlaySound(const std::shared_ptr<const engine::AudioClip>& audioClip) {
    engine::AudioSource* source = audioSource.Get();
    if (!audioClip || !source) return;
    source->clip = audioClip;
    source->Play();
}

void DraggablePiece::OnPointerDown(engine::PointerEventData& data) {
    // One finger at a time: a second one on a held piece would enlarge it twice.
    if (!isDraggable_ || IsHeld()) return;
    // Taking hold first is what stops a running fly-in or return at its next check, before it can
    // move the piece away from the pointer.
    heldBy_ = data.pointerId;
    engine::Transform& t = transform();
    // Lifted out of the tray at the size that fits the board, enlarged.
    t.SetLocalScale(boardScale_ * scaleFactorOnDrag);
    const glm::vec3 p = t.position();
    t.SetPosition({p.x + draggingOffset.x, p.y + draggingOffset.y, -1.0f});
    if (auto* shadow = pickupShadow.Get()) shadow->SetActive(true);
    PlaySound(onPickReleaseSound);
    StopIdle();
}

void DraggablePiece::OnDrag(engine::PointerEventData& data) {
    if (!isDraggable_ || heldBy_ != data.pointerId) return;
    // Without a main camera the pointer cannot be turned into a world point, and the piece stays
    // where it is, still held.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 world = camera->ScreenToWorldPoint({data.position, 0.0f});
    engine::Transform& t = transform();
    t.SetPosition({world.x + draggingOffset.x, world.y + draggingOffset.y, t.position().z});
}

void DraggablePiece::OnPointerUp(engine::PointerEventData& data) {
    if (!isDraggable_ || heldBy_ != data.pointerId) return;
    // Released before ReturnToTray starts, since that routine ends at once for a held piece.
    heldBy_ = NotHeld;
    PlaySound(onPickReleaseSound);
    engine::Transform& t = transform();
    // Measured in the parent's space, where one unit is a cell, and without z. With a snapDistance
    // of 0.5, a drop 0.4 cells off snaps in, exactly 0.5 does too, and 0.6 goes back.
    const float distance = glm::distance(glm::vec2(t.localPosition()), targetPos_);
    if (auto* shadow = pickupShadow.Get()) shadow->SetActive(false);
    const glm::vec3 p = t.position();
    t.SetPosition({p.x, p.y, -0.5f});
    // Undoes the enlargement of the pickup, so ReturnToTray shrinks the piece from its board size.
    t.SetLocalScale(t.localScale() / scaleFactorOnDrag);
    if (distance > snapDistance_) {
        StartRoutine(ReturnToTray());
        return;
    }
    // Sets the stored scale itself, so no rounding from the division above remains in a placed
    // piece.
    t.SetLocalScale(boardScale_);
    Place();
}

engine::Routine DraggablePiece::ReturnToTray() {
    engine::Transform& t = transform();
    // Start values are taken once, so each frame blends between fixed ends and does not build on
    // the frame before.
    const glm::vec3 from = t.position(), fromScale = t.localScale(), toScale = boardScale_ * restScale_;
    const float duration = 0.3f;
    for (float time = 0.0f; time < duration; time += engine::Time::deltaTime) {
        // Picked up again on the way: the hand wins.
        if (IsHeld()) co_return;
        const float k = EaseOutCubic(time / duration);
        t.SetPosition(from + (rest_ - from) * k);
        t.SetLocalScale(fromScale + (toScale - fromScale) * k);
        co_await engine::NextFrame();
    }
    t.SetPosition(rest_);
    t.SetLocalScale(toScale);
    if (auto* idle = idleAnimation.Get()) idle->Play();
}

void DraggablePiece::Place() {
    engine::Transform& t = transform();
    t.SetLocalPosition({targetPos_, 0.0f});
    SetColliderEnabled(false);
    if (auto* o = outline.Get()) o->SetActive(false);
    if (auto* hint = helperPiece_.Get()) engine::Destroy(hint->gameObject());
    isPlaced_ = true;
    isDraggable_ = false;
    // Saved before onPlaced_ runs, so whatever the callback reads from storage already includes
    // this piece.
    Game::Storage().BoardsStorage.PlacePiece(pieceIndex_);
    // The callback may rebuild the board, which destroys this piece at the end of the frame; what
    // follows only touches this frame's objects.
    if (onPlaced_) onPlaced_();
    if (onPlaceVfx) {
        engine::Transform* parent = t.parent();
        // The effect goes to the grandparent, outside the pieces' parent and its cell-sized units.
        // A piece without a parent passes null.
        engine::Transform* effectParent = parent ? parent->parent() : nullptr;
        const glm::vec3 at = t.position();
        engine::Instantiate(*onPlaceVfx, {at.x, at.y, -300.0f}, glm::quat(1, 0, 0, 0), effectParent);
    }
    PlaySound(onPlaceSound);
    StopIdle();
}

void DraggablePiece::SetColliderEnabled(bool enabled) {
    for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) collider->SetEnabled(enabled);
}

void DraggablePiece::StopIdle() {
    if (auto* idle = idleAnimation.Get()) idle->Stop();
    // Stopping the clip may leave the piece tilted in mid-motion; the identity rotation sets it
    // straight for dragging and for its cell.
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace quobble
