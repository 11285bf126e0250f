/*
 * Animates a coin gain: the child objects scatter from the centre onto a circle, fly to the target
 * and raise the shown count as they arrive. DoAnimation fixes the start and end counts, then runs
 * the fade-in, the sound and one routine per child side by side. These share addedChilds, by which
 * the last child to arrive knows to stop the sound and start the fade-out. The gain must already
 * be in the stored coins when DoAnimation is called.
 */
#include "ui/CoinsAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"

namespace quobble {

namespace {

// Coins move in the plane of the screen.
void PlaceCoin(engine::GameObject& coin, glm::vec3 position) {
    position.z = 0.0f;
    coin.transform().SetPosition(position);
}

// With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

void CoinsAnimator::DoAnimation(int coinsToGive) {
    // The radius is a percentage of the screen height: 20 on a height of 1000 gives 200.
    realRadius = static_cast<float>((radius * engine::Screen::height) / 100);
    // Routines left from an earlier run would go on raising addedChilds and end this run too
    // early.
    StopAllRoutines();

    addedChilds = 0;
    const int coins = GameData::Coins();
    // With 120 coins stored and 20 just given, the count runs from 100 to 120.
    startCoins = coins - coinsToGive;
    endCoins = coins;

    StartRoutine(HideCoins(false));
    // Set before the coin routines start, since they divide by it.
    totalChilds = transform().childCount();
    StartRoutine(SoundHandler());
    for (int childIndex = 0; childIndex < totalChilds; ++childIndex) StartRoutine(AnimateOne(childIndex));
}

engine::Routine CoinsAnimator::AnimateOne(int childIndex) {
    const engine::Ref<engine::GameObject> coin = &transform().GetChild(childIndex)->gameObject();
    const glm::vec3 centre = transform().position();
    // Eight children stand 45 degrees apart. Seven get a step of 51, which leaves 54 between the
    // last and the first.
    const int angleStep = RoundHalfEven(360.0 / totalChilds);
    const float angle = glm::radians(static_cast<float>(childIndex * angleStep));
    // Angle 0 is straight up, and angles grow clockwise.
    const glm::vec3 scatterEnd(centre.x + std::sin(angle) * realRadius, centre.y + std::cos(angle) * realRadius, centre.z);

    // Without randomness the starts are staggered by 0.05 seconds, so child 3 waits 0.15.
    co_await engine::Wait(randomized ? engine::Random::Range(0.0f, 0.3f) : static_cast<float>(childIndex) / 20.0f);

    // Takes about 0.2 seconds. The clamp makes the last step land exactly on the circle even when
    // a long frame overshoots.
    for (float t = 0.0f; t < 1.0f;) {
        t += 5.0f * engine::Time::deltaTime;
        if (coin) PlaceCoin(*coin, glm::mix(centre, scatterEnd, std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }

    // The fixed wait is the same for each child, which preserves the stagger of the starts.
    co_await engine::Wait(randomized ? engine::Random::Range(0.2f, 0.5f) : static_cast<float>(totalChilds + 1) / 50.0f);

    // A missing coin or target is replaced by a computed point, so the routine still reaches the
    // count below; the ending depends on every child being counted.
    const glm::vec3 flightStart = coin ? coin->transform().position() : scatterEnd;
    const glm::vec3 flightEnd = target ? target->transform().position() : centre;
    for (float t = 0.0f; t < 1.0f;) {
        t += 2.0f * engine::Time::deltaTime;
        if (coin) PlaceCoin(*coin, glm::mix(flightStart, flightEnd, std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }

    ++addedChilds;
    // From 100 to 120 with 8 children, the third arrival gives 107.5, shown as 108. The double
    // keeps the division from truncating.
    ShowCount(RoundHalfEven(startCoins + static_cast<double>(endCoins - startCoins) * addedChilds / totalChilds));
    if (addedChilds < totalChilds) co_return;

    ShowCount(endCoins);
    if (auto* sound = coinSound.Get()) sound->Stop();
    co_await engine::Wait(1.0f);
    StartRoutine(HideCoins(true));
}

// Plays for 0.4 seconds, pauses for 0.4 and plays again; the last coin to arrive stops it.
engine::Routine CoinsAnimator::SoundHandler() {
    if (auto* sound = coinSound.Get()) sound->Play();
    co_await engine::Wait(0.4f);
    if (auto* sound = coinSound.Get()) sound->Stop();
    co_await engine::Wait(0.4f);
    if (auto* sound = coinSound.Get()) sound->Play();
}

// False fades both groups in over half a second from the start count; true is the ending, started
// by the last coin.
engine::Routine CoinsAnimator::HideCoins(bool hide) {
    const auto setAlpha = [this](float own, float zone) {
        if (auto* group = OwnGroup()) group->alpha = std::clamp(own, 0.0f, 1.0f);
        if (auto* group = ZoneGroup()) group->alpha = std::clamp(zone, 0.0f, 1.0f);
    };
    if (!hide) {
        if (auto* zone = coinsZone.Get()) zone->SetActive(true);
        ShowCount(startCoins);
        for (float p = 0.0f; p < 1.0f;) {
            p += 2.0f * engine::Time::deltaTime;
            setAlpha(p, p);
            co_await engine::NextFrame();
        }
        co_return;
    }
    float p = engine::Time::deltaTime;
    for (;;) {
        co_await engine::NextFrame();
        setAlpha(1.0f - 10.0f * p, 1.0f - p);
        if (auto* zone = coinsZone.Get()) zone->SetActive(false);
        if (p >= 1.0f) co_return;
        p += engine::Time::deltaTime;
    }
}

void CoinsAnimator::ShowCount(int coins) {
    if (auto* text = coinsText.Get()) text->SetText(std::to_string(coins));
}

engine::ui::CanvasGroup* CoinsAnimator::OwnGroup() const { return GetComponent<engine::ui::CanvasGroup>(); }

// Null when the zone or its group is missing; setAlpha then leaves that part out.
engine::ui::CanvasGroup* CoinsAnimator::ZoneGroup() const {
    return coinsZone ? coinsZone->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

}  // namespace quobble
