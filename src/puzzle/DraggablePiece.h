#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "persistence/PuzzlePieceIndex.h"

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class MeshFilter;
}  // namespace engine

namespace quobble {

// An unplaced piece's own place in the tray, as a world point, and how small it lies there as a
// fraction of its size on the board; the generator lays the tray out.
struct TraySlot {
    glm::vec2 point{0.0f};
    float scale = 1.0f;
};

// One jigsaw piece on the board screen. A placed piece sits in its cell and ignores the pointer;
// an unplaced one flies in from far off, idles, and can be dragged: dropped within snapDistance of
// its cell it snaps in and is saved as placed.
//
// Positions: the piece lives under the generator's pieces parent, where one unit is one cell;
// world units are the board canvas's reference pixels. A held piece sits at the pointer's world
// point plus draggingOffset, so a drag that should end on the cell releases the pointer at the
// cell's world position minus draggingOffset.
class DraggablePiece : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    // Set by the template.
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;  // children showing the piece's shape
    engine::Ref<engine::GameObject> pickupShadow;               // shown while held
    engine::Ref<engine::GameObject> outline;                    // shown while unplaced
    engine::Ref<engine::Animation> idleAnimation;               // default clip: the waiting motion
    const engine::Template* onPlaceVfx = nullptr;
    std::shared_ptr<const engine::AudioClip> onPickReleaseSound;
    std::shared_ptr<const engine::AudioClip> onPlaceSound;
    std::shared_ptr<const engine::AudioClip> onReceiveSound;
    engine::Ref<engine::AudioSource> audioSource;

    static inline const glm::vec2 draggingOffset{0.0f, 120.0f};
    float scaleFactorOnDrag = 1.1f;
    float throwInitialDistance = 1000.0f;
    // Half the size of the tray around the world origin where unplaced pieces rest.
    glm::vec2 initialPositionLimits{300.0f, 150.0f};

    // Called by the generator right after instantiating the template. An unplaced piece starts
    // its fly-in `pieceNumber` seconds from now, to its slot in the tray.
    void Construct(bool isPlaced, glm::vec2 targetPos, float snapDistance, int pieceNumber, PuzzlePieceIndex pieceIndex,
                   std::function<void()> onPlaced, TraySlot tray = {});

    bool IsPlaced() const { return isPlaced_; }
    glm::vec2 TargetPosition() const { return targetPos_; }  // local to the pieces' parent, in cells
    PuzzlePieceIndex PieceIndex() const { return pieceIndex_; }
    bool IsDraggable() const { return isDraggable_; }
    bool IsHeld() const { return heldBy_ != NotHeld; }

    // The hint shown in the piece's cell once help was granted; a placed piece needs none.
    bool HasHelperPiece() const { return static_cast<bool>(helperPiece_) || !isDraggable_; }
    void SetHelperPiece(DraggablePiece* helperPiece) { helperPiece_ = helperPiece; }
    DraggablePiece* HelperPiece() const { return helperPiece_.Get(); }

    // The fly-in, in world space: waits, plays the arrival sound, eases to `end` in a second and
    // starts idling. The placement tutorial runs it on its own component for the piece it shows.
    engine::Routine InitialLerping(glm::vec3 startPosition, glm::vec3 endPosition, float initialDelay);
    static float EaseOutCubic(float time) { return 1.0f - (1.0f - time) * (1.0f - time) * (1.0f - time); }

    // A missing clip plays nothing.
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& audioClip);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    void Place();
    // A piece let go away from its cell goes back to its slot, so tray pieces never pile up or lie
    // out of reach.
    engine::Routine ReturnToTray();
    void SetColliderEnabled(bool enabled);
    void StopIdle();

    bool isPlaced_ = false;
    bool isDraggable_ = false;
    static constexpr int NotHeld = -1;
    int heldBy_ = NotHeld;  // the pointer holding the piece
    glm::vec2 targetPos_{0.0f};
    float snapDistance_ = 0.5f;
    PuzzlePieceIndex pieceIndex_;
    glm::vec3 boardScale_{1.0f};  // the local scale that fits the cell
    glm::vec3 rest_{0.0f};        // the tray slot, world
    float restScale_ = 1.0f;
    std::function<void()> onPlaced_;
    engine::Ref<DraggablePiece> helperPiece_;
};

}  // namespace quobble
