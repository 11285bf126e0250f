#pragma once
#include <glm/glm.hpp>

#include "common/EventChannel.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace quobble {

using OnLaunchEvent = EventChannel<glm::vec2>;

// Turns the player's drag into one launch of the ball: the force grows with the drag, the aim
// indicator at the ball's start stretches and turns with it, and the release launches.
class Controls : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Renewed by every Controls at its creation: subscribe on your first frame, not before.
    static inline OnLaunchEvent OnLaunch;
    // The player gave up the shot in flight.
    static inline EventChannel<> OnReset;

    static constexpr float MaxForce = 9000.0f;
    static constexpr float MinForce = 3000.0f;  // a launch needs more than this

    glm::vec2 ballLaunchForce{0.0f};
    engine::Ref<engine::GameObject> ballDrag;     // aim pivot
    engine::Ref<engine::SpriteRenderer> ballFx;  // aim strip
    // Shown near the ball while the drag is too short to launch; the strip is greyed meanwhile.
    engine::Ref<engine::GameObject> pullFurtherHint;
    glm::vec3 pullFurtherOffset{0.0f, 1.8f, 0.0f};  // from the ball's start
    float pullFurtherMaxX = 2.2f;  // keeps the whole line on the field beside a ball near a wall
    engine::Color weakAimColor{0.55f, 0.57f, 0.62f, 0.9f};
    glm::vec2 dragStartPoint{0.0f};
    glm::vec2 playerPosOffset{0.0f};
    bool hasShotBall = false;
    bool draggedWhileReset = false;
    float force = 3.1f;
    bool canReset = true;

    void EnableControls();
    void DisableControls();
    void BlockResetBall();
    // The player gives up the shot in flight (the HUD's reset button).
    void ResetBall();

    // A drag that may launch is under way.
    bool aiming() const { return _aiming; }

    // The full-screen image of the same object that receives the drags.
    engine::Ref<engine::ui::Image> dragDetector;

    // Drag input on the detector, in screen pixels.
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void SetupBallDrag();
    engine::Routine CloseEffect(bool shot);
    void SetDetector(bool accepts);
    // Greys the strip and shows the hint while the drag would not launch.
    void ShowStrength(bool launches);

    bool _aiming = false;
    int _aimPointer = 0;  // the pointer whose drag is aiming
};

}  // namespace quobble
