/*
 * Checks the combo display and the extra-jump skill on small hand-built objects, without loading a
 * scene. The combo tests start the count-up coroutine or raise the round and reset events, then
 * step frames and read the texts, colours and running clips. The skill tests raise launch and
 * end-of-flight events, press the skill and read the ball's velocity after one physics step. The
 * number of skills left is static, so the skill fixture restores it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "playfield/ComboSystem.h"
#include "playfield/Controls.h"
#include "playfield/SkillSystem.h"
#include "support/Harness.h"

namespace quobble {
namespace {

using engine::GameObject;

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->AnimateScale("", {{0.0f, glm::vec3(1.0f)}, {length, glm::vec3(1.0f)}});
    return clip;
}

// The list must hold at least one clip, because the first becomes the current one. Automatic play
// is off, so a clip found playing in a test was started by the code under test.
engine::Animation& AddAnimation(GameObject& object, std::vector<std::shared_ptr<engine::AnimationClip>> clips) {
    auto& animation = object.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    for (auto& clip : clips) animation.AddClip(clip);
    animation.SetClip(clips.front()->name);
    return animation;
}

// The display as its template lays it out: the root's clips, the score under child 0 and the
// counter under child 1, each with a clip of its own and its text; frames of 1/60 s.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& root = GameObject::Create("Combo");
        rootAnim_ = &AddAnimation(root, {Clip("ComboPop", 0.3f), Clip("ComboOnly", 0.3f)});
        GameObject& scoreHolder = GameObject::Create("Score", &root.transform());
        GameObject& score = GameObject::Create("Figure", &scoreHolder.transform());
        scoreAnim_ = &AddAnimation(score, {Clip("Spin", 5.0f)});
        score_ = &score.AddComponent<engine::ui::Text>();
        score_->SetText("0");
        GameObject& counterHolder = GameObject::Create("Counter", &root.transform());
        GameObject& counter = GameObject::Create("Text", &counterHolder.transform());
        counterAnim_ = &AddAnimation(counter, {Clip("Bump", 0.2f)});
        text_ = &counter.AddComponent<engine::ui::Text>();
        text_->SetText("Combo X1");
        // The display starts switched off, so that the first test can tell that the combo system
        // switches it on.
        root.SetActive(false);

        combo_ = &GameObject::Create("ComboSystem").AddComponent<ComboSystem>();
        // Six colours, because the counter value itself is the index: 1 to 5 use entries 1 to 5.
        // The red part grows by 0.1 an entry, so a wrong index shows up as a different colour.
        for (int i = 0; i <= 5; ++i) combo_->comboColors.push_back({0.1f * i, 0.0f, 1.0f, 1.0f});
        combo_->parentAnims = &root;
        combo_->comboText = text_;
        combo_->coinsTextInGame = score_;
        // The references above must be set before this first frame, in which the combo system
        // starts to use them.
        harness_.Frame();
    }

    testing_support::Harness harness_;
    ComboSystem* combo_ = nullptr;
    engine::ui::Text* text_ = nullptr;
    engine::ui::Text* score_ = nullptr;
    engine::Animation* rootAnim_ = nullptr;
    engine::Animation* scoreAnim_ = nullptr;
    engine::Animation* counterAnim_ = nullptr;
};

TEST_F(ComboTest, TheCounterIsReadWithinOneToFiveInItsColour) {
    EXPECT_TRUE(combo_->parentAnims->activeSelf());
    EXPECT_EQ(text_->text(), "Combo X1");
    // Values below one read as one and values above five as five, so -3 gives 1 and 9 gives 5. The
    // stored field must hold the limited value too, not just the accessor.
    const struct {
        int raw, read;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        combo_->SetCurrentCombo(c.raw);
        EXPECT_EQ(combo_->_currentCombo(), c.read);
        EXPECT_EQ(combo_->_combo, c.read);
        EXPECT_EQ(text_->color, combo_->comboColors[static_cast<size_t>(c.read)]);
    }
}

TEST_F(ComboTest, ACountUpPassesThroughTheFiguresEndsOnTheLastAndRaisesTheCounter) {
    combo_->StartRoutine(combo_->CoinsCheking(10, 15));
    std::vector<std::string> figures;
    // Ninety frames of 1/60 s are 1.5 s: enough for the count-up to end, but too short for the
    // counter to rise.
    for (int i = 0; i < 90; ++i) {
        harness_.Frame();
        // Notes a figure only when the text changes, so the list does not depend on how many
        // frames each figure stays up. The leading "0" is the text from before the count-up.
        if (figures.empty() || figures.back() != score_->text()) figures.push_back(score_->text());
    }
    EXPECT_EQ(figures, (std::vector<std::string>{"0", "10", "11", "12", "13", "14", "15"}));
    // The spin clip lasts 5 s and could not have run out by now, so it was stopped when the
    // count-up ended.
    EXPECT_FALSE(scoreAnim_->isPlaying());
    EXPECT_EQ(text_->text(), "Combo X1");  // raised one second after the count-up
    // Stops at the first frame with a new text. The bump clip lasts only 0.2 s, and waiting all 70
    // frames could let it end before it is checked.
    for (int i = 0; i < 70 && text_->text() == "Combo X1"; ++i) harness_.Frame();
    EXPECT_EQ(text_->text(), "Combo X2");
    EXPECT_EQ(text_->color, combo_->comboColors[2]);
    EXPECT_TRUE(counterAnim_->isPlaying());
}

TEST_F(ComboTest, AWonRoundChangesNothingAndAGivenUpShotDropsTheCounterToOne) {
    GameModeBase::OnNextRound.Raise();
    harness_.Advance(2.0);
    EXPECT_EQ(score_->text(), "0");
    EXPECT_EQ(text_->text(), "Combo X1");
    EXPECT_FALSE(rootAnim_->isPlaying());

    combo_->StartRoutine(combo_->CoinsCheking(0, 4));
    // Two seconds cover both the count from 0 to 4 and the one-second wait before the counter
    // rises to 2, which the reset needs to have something to drop.
    harness_.Advance(2.0);
    ASSERT_EQ(text_->text(), "Combo X2");
    Controls::OnReset.Raise();
    EXPECT_TRUE(rootAnim_->IsPlaying("ComboOnly"));
    // The drop is delayed: 0.5 s after the reset the counter still reads 2, and at 0.7 s it reads
    // 1.
    harness_.Advance(0.5);
    EXPECT_EQ(text_->text(), "Combo X2");
    harness_.Advance(0.2);
    EXPECT_EQ(text_->text(), "Combo X1");
    EXPECT_EQ(text_->color, combo_->comboColors[1]);
}

// With the counter already at one there is nothing to drop, so neither the root's clip nor the
// counter's may start.
TEST_F(ComboTest, AGivenUpShotAtOneChangesNothing) {
    Controls::OnReset.Raise();
    harness_.Advance(1.0);
    EXPECT_FALSE(rootAnim_->isPlaying());
    EXPECT_FALSE(counterAnim_->isPlaying());
    EXPECT_EQ(text_->text(), "Combo X1");
}

// A ball without gravity flying right and down, the skill button, and the skill system; fixed
// steps of 0.02 s in frames of 0.02 s.
class SkillTest : public ::testing::Test {
protected:
    // A frame as long as the fixed step runs one physics step per frame, so one Frame() after a
    // press shows exactly one step of the jump force.
    SkillTest() : harness_(0.02f) {}

    void SetUp() override {
        SkillSystem::skillAmount = 1;
        GameObject& ball = GameObject::Create("Ball");
        body_ = &ball.AddComponent<engine::Rigidbody2D>();
        body_->SetGravityScale(0.0f);
        body_->SetMass(2.0f);
        auto& buttonRect = engine::ui::RectTransform::Create("SkillButton");
        buttonRect.gameObject().AddComponent<engine::ui::Image>();
        button_ = &buttonRect.gameObject().AddComponent<engine::ui::Button>();
        auto& amount = engine::ui::RectTransform::Create("Amount").gameObject().AddComponent<engine::ui::Text>();
        amount_ = &amount;

        skills_ = &GameObject::Create("Skills").AddComponent<SkillSystem>();
        skills_->skillButton = &button_->gameObject();
        skills_->amountSkillsText = amount_;
        skills_->skillSprites.push_back(std::make_shared<engine::Sprite>());
        skills_->SetPlayer(&ball);
        // This fixture makes no Controls component, so it renews the launch event itself, before
        // the first frame.
        Controls::OnLaunch.Renew();
        harness_.Frame();
    }
    void TearDown() override { SkillSystem::skillAmount = 1; }

    // Sets the flight's velocity by hand; the force passed with the event does not move the ball
    // here. The event only tells the skill system that a flight has begun.
    void Launch() {
        body_->SetVelocity({3.0f, -5.0f});
        Controls::OnLaunch.Raise({0.0f, 5000.0f});
    }

    testing_support::Harness harness_;
    engine::Rigidbody2D* body_ = nullptr;
    engine::ui::Button* button_ = nullptr;
    engine::ui::Text* amount_ = nullptr;
    SkillSystem* skills_ = nullptr;
};

TEST_F(SkillTest, TheExtraJumpStopsTheFallAndPushesUpOnceAndIsSpentForTheRun) {
    EXPECT_FALSE(button_->interactable);
    EXPECT_EQ(button_->GetComponent<engine::ui::Image>()->sprite, skills_->skillSprites[0]);
    EXPECT_EQ(amount_->text(), "1");
    Launch();
    ASSERT_TRUE(button_->interactable);
    skills_->UseSkillButton();
    skills_->UseSkillButton();  // the same flight: ignored
    harness_.Frame();
    // jumpForce × step ÷ mass of upward speed, the fall stopped first.
    EXPECT_NEAR(body_->velocity().x, 3.0f, 1e-4f);
    // 6500 × 0.02 / 2 = 65. Had the fall of -5 not been stopped first, the result would be 60; a
    // second jump would have added another 65.
    EXPECT_NEAR(body_->velocity().y, 6500.0f * 0.02f / 2.0f, 1e-3f);
    EXPECT_EQ(SkillSystem::skillAmount, 0);
    EXPECT_EQ(amount_->text(), "0");

    // Pressable again on the next flight, but a press with none left does nothing.
    Launch();
    // Whether the button can be pressed follows the flight and not the amount, so the press itself
    // must check that a skill is left. The fall staying at -5 shows that neither the stop nor the
    // push took place.
    EXPECT_TRUE(button_->interactable);
    skills_->UseSkillButton();
    harness_.Frame();
    EXPECT_NEAR(body_->velocity().y, -5.0f, 1e-4f);
    EXPECT_EQ(SkillSystem::skillAmount, 0);
    EXPECT_EQ(amount_->text(), "0");

    // The next play scene starts without it.
    auto& next = GameObject::Create("NextScene").AddComponent<SkillSystem>();
    // Set before the new system's first frame, in which it finds the static amount at 0 and hides
    // the button.
    next.skillButton = &button_->gameObject();
    harness_.Frame();
    EXPECT_FALSE(button_->gameObject().activeSelf());
}

TEST_F(SkillTest, TheButtonIsOnlyPressableDuringAFlight) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        void (*raise)();
    } ends[] = {
        {"shot given up", [] { Controls::OnReset.Raise(); }},
        {"ball back at its start", [] { GameModeBase::OnPlayerReset.Raise(); }},
        {"ball in the ending", [] { GameModeBase::OnPlayerHitEnd.Raise(); }},
        {"level over", [] { GameModeBase::OnLevelCompleted.Raise(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        Launch();
        EXPECT_TRUE(button_->interactable);
        end.raise();
        EXPECT_FALSE(button_->interactable);
    }
    // Four flights without a press must not use up the skill.
    EXPECT_EQ(SkillSystem::skillAmount, 1);
}

TEST_F(SkillTest, WithoutABallAPressKeepsTheSkill) {
    // With no ball to push, the press has to end in one warning before anything is spent or marked
    // as used, otherwise the skill would be lost without a jump.
    skills_->SetPlayer(nullptr);
    Launch();
    skills_->UseSkillButton();
    EXPECT_EQ(harness_.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(SkillSystem::skillAmount, 1);
    EXPECT_FALSE(skills_->playerUsedSkill);
}

}  // namespace
}  // namespace quobble
