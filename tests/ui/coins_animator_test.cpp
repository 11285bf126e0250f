/*
 * Runs the coin effect on a fixed clock and samples it after each frame. MakeAnimator builds the
 * coins, counter, panel and target and wires them to a CoinsAnimator. One test then rebuilds the
 * path of the coins from their positions, and the other follows the counter's text and the panel
 * around a restart. Since a change is noticed at the earliest on the frame that shows it, times
 * are compared with tolerances given in frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/CoinsAnimator.h"

namespace quobble {
namespace {

constexpr glm::vec3 Centre{540, 960, 0};
constexpr glm::vec3 Target{100, 1800, 0};
constexpr float Frame = 1.0f / 128;  // sums exactly, so waits end on the frames they are due in

class CoinsAnimatorTest : public testing_support::GameFixture {
protected:
    // The coins are the root's only children, so GetChild(i) in the tests is coin i; the counter
    // hangs under the zone instead. The zone starts inactive, so a test can see DoAnimation switch
    // it on.
    CoinsAnimator& MakeAnimator(int coins, int radius) {
        engine::GameObject& zone = engine::GameObject::Create("CoinsZone");
        zone.AddComponent<engine::ui::CanvasGroup>();
        auto& counter = engine::ui::RectTransform::Create("Counter", &zone.transform()).gameObject().AddComponent<engine::ui::Text>();
        zone.SetActive(false);
        engine::GameObject& target = engine::GameObject::Create("Target");
        target.transform().SetPosition(Target);

        engine::GameObject& root = engine::GameObject::Create("Coins");
        root.transform().SetPosition(Centre);
        root.AddComponent<engine::ui::CanvasGroup>();
        for (int i = 0; i < coins; ++i) engine::GameObject::Create("Coin", &root.transform());
        auto& animator = root.AddComponent<CoinsAnimator>();
        animator.coinsText = &counter;
        animator.radius = radius;
        animator.target = &target;
        animator.coinsZone = &zone;
        return animator;
    }

    // What one coin did: when it left the centre, where its scatter ended, and when it set off
    // for the target, in seconds after the effect started.
    struct Track {
        // A value of -1 means not seen yet. The times fill in order, once each, because the check
        // for a later one requires the one before it.
        double leftCentre = -1;
        glm::vec3 scatterEnd{0};
        double reachedScatterEnd = -1;
        double setOff = -1;
    };

    testing_support::Harness harness{Frame};
};

TEST_F(CoinsAnimatorTest, CoinsScatterClockwiseFromStraightUpOneAfterAnotherThenPauseAndFly) {
    struct Case {
        int coins;
        int radius;
        float angleStep;     // 360 / coins, rounded half to even
        float scatterRadius; // radius percent of the screen height, truncated to whole pixels
    };
    // 360 / 16 = 22.5 goes to the even 22, and 360 / 7 = 51.43 goes to 51. On a screen 1920 high,
    // 30 percent is 576, and 33 percent is 633.6, cut to 633.
    const Case cases[] = {{8, 30, 45, 576}, {16, 30, 22, 576}, {7, 33, 51, 633}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The cases share one harness, so the engine is reset here, as the harness constructor
        // does, before the next set of coins is built.
        engine::Engine::Instance().Reset();
        CoinsAnimator& animator = MakeAnimator(c.coins, c.radius);
        harness.Frame();
        const double start = engine::Time::time;
        animator.DoAnimation(10);

        std::vector<Track> tracks(static_cast<size_t>(c.coins));
        std::vector<glm::vec3> last(static_cast<size_t>(c.coins), Centre);
        // Three seconds must cover the slowest case: the last of 16 coins leaves at 0.75 s,
        // scatters for 0.2 s and pauses for 0.34 s, so it sets off at about 1.3 s and still has to
        // land.
        while (engine::Time::time - start < 3.0) {
            harness.Frame();
            const double now = engine::Time::time - start;
            for (int i = 0; i < c.coins; ++i) {
                Track& track = tracks[static_cast<size_t>(i)];
                const glm::vec3 position = animator.transform().GetChild(i)->position();
                const bool moved = glm::distance(position, last[static_cast<size_t>(i)]) > 1e-3f;
                if (moved && track.leftCentre < 0) track.leftCentre = now;
                // Rest shows only on the first frame without movement, so the arrival was one
                // frame earlier. A coin that last moved on frame 26 is found still on frame 27 and
                // gets the time of frame 26.
                if (!moved && track.leftCentre >= 0 && track.reachedScatterEnd < 0) {
                    track.scatterEnd = position;
                    track.reachedScatterEnd = now - Frame;
                }
                if (moved && track.reachedScatterEnd >= 0 && track.setOff < 0) track.setOff = now;
                last[static_cast<size_t>(i)] = position;
            }
        }

        // The pause grows with the number of coins: 8 coins wait 9 / 50 = 0.18 s, 16 coins wait
        // 0.34 s.
        const double pause = (c.coins + 1) / 50.0;
        for (int i = 0; i < c.coins; ++i) {
            SCOPED_TRACE(i);
            const Track& track = tracks[static_cast<size_t>(i)];
            // Departures are 0.05 s apart, so coin 7 leaves at 0.35 s.
            EXPECT_NEAR(track.leftCentre, i / 20.0, 1.5 * Frame);
            const glm::vec3 offset = track.scatterEnd - Centre;
            // Passing x before y measures the angle clockwise from straight up, and adding 360
            // before the modulo removes negative results. An offset of (576, 0) gives 90 degrees,
            // the place of coin 2 out of 8.
            const float angle = std::fmod(glm::degrees(std::atan2(offset.x, offset.y)) + 360.0f, 360.0f);
            EXPECT_NEAR(angle, i * c.angleStep, 0.01f);
            EXPECT_NEAR(glm::length(offset), c.scatterRadius, 0.01f);
            EXPECT_NEAR(track.reachedScatterEnd - track.leftCentre, 0.2, 1.5 * Frame);
            // The scatter's loop ends one frame after its last step, and the pause starts then.
            EXPECT_NEAR(track.setOff - track.reachedScatterEnd, pause + Frame, Frame);
            // Compared exactly, so the flight has to finish on the target's position itself and
            // not merely close to it.
            EXPECT_EQ(last[static_cast<size_t>(i)], Target) << "every coin ends at the target";
        }
    }
}

TEST_F(CoinsAnimatorTest, TheCounterCountsUpCoinByCoinAndAStartOverResetsIt) {
    GameData::SetCoins(500);
    CoinsAnimator& animator = MakeAnimator(8, 30);
    const engine::ui::Text& counter = *animator.coinsText;
    // Lists the successive different texts, beginning with the one on display before the first
    // step. A value that stays for many frames appears once.
    const auto run = [&](double seconds) {
        std::vector<std::string> shown{counter.text()};
        const double until = engine::Time::time + seconds;
        while (engine::Time::time < until) {
            harness.Frame();
            if (counter.text() != shown.back()) shown.push_back(counter.text());
        }
        return shown;
    };
    harness.Frame();

    // The balance of 500 already includes the 40 coins, so the counter starts at 500 - 40 = 460
    // and each of the 8 coins adds 5.
    animator.DoAnimation(40);
    EXPECT_TRUE(animator.coinsZone->activeSelf());
    // By 0.6 s the first coin is on its way, having set off at about 0.2 + 0.18 = 0.38 s, while
    // the last has just ended its scatter at 0.55 s. The restart below therefore interrupts coins
    // in different phases.
    EXPECT_EQ(run(0.6), std::vector<std::string>{"460"}) << "nothing has arrived yet";

    // Started over in the middle: the counter starts again and every coin arrives once more.
    animator.DoAnimation(40);
    const std::vector<std::string> arrivals{"460", "465", "470", "475", "480", "485", "490", "495", "500"};
    EXPECT_EQ(run(2.0), arrivals);
    EXPECT_FLOAT_EQ(animator.GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);

    // A second after the last arrival the coins vanish and the panel goes.
    harness.Advance(1.2);
    EXPECT_FALSE(animator.coinsZone->activeSelf());
    EXPECT_FLOAT_EQ(animator.GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f);
}

}  // namespace
}  // namespace quobble
