/*
 * Flies one won star in two legs: up from the ending last hit, then down into this slot. Show
 * starts ReceiveStar, which moves the star once per frame and keeps the flying flag raised until
 * it ends, so others can poll Flying to wait for the landing. If the ending or the camera is
 * missing, the routine logs an error and stops before moving anything.
 */
#include "modes/ChallengeStar.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "playfield/Object_Ending.h"

namespace quobble {
namespace {

constexpr float kRise = 200.0f;  // pixels above the ending

}  // namespace

// Fast first, then slowing: x = 0.5 gives 1 - 0.5^4 = 0.9375, so the star is nearly at the top
// halfway through the rise.
float ChallengeStar::EaseOutQuart(float x) {
    const float rest = 1.0f - x;
    return 1.0f - rest * rest * rest * rest;
}

// Slow first, then speeding up: x = 0.5 gives 0.125.
float ChallengeStar::EaseInCubic(float x) { return x * x * x; }

void ChallengeStar::Show() {
    if (gameObject().activeInHierarchy()) StartRoutine(ReceiveStar());
}

void ChallengeStar::Hide() {
    if (auto* clips = anim.Get()) clips->Play("StarOut");
}

engine::Routine ChallengeStar::ReceiveStar() {
    if (auto* clips = anim.Get()) clips->Play();
    // Down again however the flight ends, also when it is stopped.
    struct FlyingFlag {
        bool& flag;
        explicit FlyingFlag(bool& f) : flag(f) { flag = true; }
        ~FlyingFlag() { flag = false; }
    } flying(_flying);
    Object_Ending* ending = Object_Ending::LastHitObjectEnding.Get();
    if (!ending) {
        engine::LogError("ChallengeStar ReceiveStar: End Object was null");
        co_return;
    }
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::LogError("ChallengeStar ReceiveStar: no main camera to find the ending on screen");
        co_return;
    }
    // Sampled once, so the flight keeps its starting point even if the ending or the camera moves
    // meanwhile.
    const glm::vec3 screen = cam->WorldToScreenPoint(ending->transform().position());
    const glm::vec2 start(screen.x, screen.y);
    const glm::vec2 top = start + glm::vec2(0.0f, kRise);
    const auto place = [this](glm::vec2 point) {
        if (auto* star = starTransform.Get()) star->transform().SetPosition({point.x, point.y, 0.0f});
    };

    float t = 0.0f;
    do {
        t += engine::Time::deltaTime;
        place(start + (top - start) * std::clamp(EaseOutQuart(t), 0.0f, 1.0f));
        co_await engine::NextFrame();
    } while (t < 1.0f);

    // Read only after the rise, so the drop aims at where the slot is now, not where it was when
    // the flight began.
    const glm::vec3 slot = transform().position();
    const glm::vec2 home(slot.x, slot.y);
    t = 0.0f;
    do {
        // Counting at double speed makes the drop last half a second, against one second for the
        // rise.
        t += 2.0f * engine::Time::deltaTime;
        // The last step may pass 1: t = 1.1 eases to 1.331, and the clamp makes the star land
        // exactly on the slot instead of beyond it.
        place(top + (home - top) * std::clamp(EaseInCubic(t), 0.0f, 1.0f));
        co_await engine::NextFrame();
    } while (t < 1.0f);
    if (auto* clips = anim.Get(); clips && clips->GetClip(FillClip)) clips->Play(FillClip);
}

}  // namespace quobble
