/*
 * Drives animation clips through a harness with a fixed frame time and compares pose, colour,
 * event counts and playing state with values worked out by hand. A test creates the harness first,
 * builds an object with its clips, calls Play or leaves the start to automatic play, and then
 * advances whole frames, so playing time is the frame count times the frame length. Two helper
 * components receive what a clip sends out: one holds a colour that curves can write, the other
 * counts events and may call back into the animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/IColorTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Twenty of these frames make one second, so 2 frames are 0.1 s and 25 are 1.25 s; most expected
// values below are built on that.
constexpr float kFrame = 0.05f;

// Gives opacity curves a colour to write to. Red, green and blue start at three different values,
// none of them 0 or 1, so a write that touches more than alpha can be noticed.
struct Tint : Component, IColorTarget {
    glm::vec4 color{0.25f, 0.5f, 0.75f, 1.0f};
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

// Counts an event before running its reaction, so the count is already right when the reaction
// starts another clip. Looking reactions up with find avoids inserting an empty std::function,
// which would throw when called.
struct EventCounter : Component, IAnimationEventHandler {
    std::map<std::string, int> counts;
    std::map<std::string, std::function<void()>> reactions;
    void OnAnimationEvent(const std::string& function) override {
        ++counts[function];
        if (auto it = reactions.find(function); it != reactions.end()) it->second();
    }
};

// x runs 0 -> 1 over one second.
std::shared_ptr<AnimationClip> Ramp(const std::string& name, WrapMode wrap, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>(name, wrap);
    // The last key sets the length: with 0.5, x reaches 1 after ten frames of kFrame.
    clip->SetCurve("", AnimatedProperty::PositionX, AnimationCurve({{0, 0}, {length, 1}}));
    return clip;
}

// The first clip passed becomes the default one, so the order matters where automatic play is
// used. The flag is off unless asked for, which leaves the moment of starting to the test.
Animation& Animated(GameObject& o, std::initializer_list<std::shared_ptr<AnimationClip>> clips, bool autoPlay = false) {
    auto& animation = o.AddComponent<Animation>();
    animation.playAutomatically = autoPlay;
    for (const auto& clip : clips) animation.AddClip(clip);
    return animation;
}

}  // namespace

TEST(Animation, SamplesPositionScaleColourAndChildAtChosenTimes) {
    Harness h(kFrame);
    GameObject& root = GameObject::Create("Popup");
    Tint& tint = root.AddComponent<Tint>();
    GameObject& arm = GameObject::Create("Arm", &root.transform());
    GameObject& hand = GameObject::Create("Hand", &arm.transform());
    auto clip = std::make_shared<AnimationClip>("ScreenIn");
    clip->AnimatePosition("", {{0, {0, 0, 0}}, {1, {2, 4, 0}}});
    // Scale is done at 0.5 s while the clip runs to 1 s, so from frame 10 on it must hold at 1 as
    // the other curves continue.
    clip->AnimateScale("", {{0, glm::vec3(0)}, {0.5f, glm::vec3(1)}}, Interpolation::Smooth);
    clip->AnimateOpacity("", {{0, 0}, {1, 1}});
    // The path names children from the animated object downwards, so this curve reaches the
    // grandchild through Arm.
    clip->AnimateRotation("Arm/Hand", {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
    Animation& animation = Animated(root, {clip});
    h.Frame();
    animation.Play("ScreenIn");

    struct Expect {
        int frames;  // since Play
        glm::vec3 position;
        float scale;
        float alpha;
        float handZ;
        bool playing;
    } expectations[] = {
        {0, {0, 0, 0}, 0.0f, 0.0f, 0, true},  // posed at once
        {2, {0.2f, 0.4f, 0}, 0.104f, 0.1f, 9, true},  // smooth: 3s² - 2s³ at s = 0.2
        {5, {0.5f, 1.0f, 0}, 0.5f, 0.25f, 22.5f, true},
        {15, {1.5f, 3.0f, 0}, 1.0f, 0.75f, 67.5f, true},
        {30, {2, 4, 0}, 1.0f, 1.0f, 90, false},  // a Once clip keeps its last pose
    };
    int done = 0;
    for (const Expect& e : expectations) {
        // Expected frames count from Play, so only the difference is run: 0, 2, 3, 10 and 15
        // frames. The rows must therefore stay in ascending order.
        h.Frames(e.frames - done);
        done = e.frames;
        const glm::vec3 p = root.transform().localPosition();
        EXPECT_NEAR(p.x, e.position.x, 1e-4f) << "frame " << e.frames;
        EXPECT_NEAR(p.y, e.position.y, 1e-4f) << "frame " << e.frames;
        EXPECT_NEAR(root.transform().localScale().y, e.scale, 1e-4f) << "frame " << e.frames;
        EXPECT_NEAR(tint.color.a, e.alpha, 1e-4f) << "frame " << e.frames;
        EXPECT_FLOAT_EQ(tint.color.r, 0.25f) << "unanimated channels stay";
        EXPECT_NEAR(hand.transform().localEulerAngles().z, e.handZ, 1e-3f) << "frame " << e.frames;
        EXPECT_EQ(animation.isPlaying(), e.playing) << "frame " << e.frames;
    }
}

TEST(Animation, WrapModesMapPlayingTimeOntoTheClip) {
    struct Case {
        WrapMode wrap;
        int frames;
        float x;
        bool playing;
    } cases[] = {
        {WrapMode::Loop, 25, 0.25f, true},       {WrapMode::PingPong, 25, 0.75f, true},
        {WrapMode::PingPong, 45, 0.25f, true},   {WrapMode::ClampForever, 60, 1.0f, true},
        {WrapMode::Once, 60, 1.0f, false},
    };
    for (const Case& c : cases) {
        Harness h(kFrame);
        GameObject& o = GameObject::Create("Spinner");
        Animation& animation = Animated(o, {Ramp("Move", c.wrap)});
        animation.Play("Move");
        h.Frames(c.frames);
        EXPECT_NEAR(o.transform().localPosition().x, c.x, 1e-4f) << "frames " << c.frames;
        EXPECT_EQ(animation.isPlaying(), c.playing) << "frames " << c.frames;
    }
}

// At 2.9 s a loop has met Start at 0, 1 and 2 s, Mid at 0.5, 1.5 and 2.5 s, and End at 1 and 2 s.
// Ping-pong turns round at the ends, so it meets End once, at 1 s, and Start again at 2 s. The
// last case plays 0.9 s of a 0.04 s clip, 22.5 passes, so a single frame has to deliver the events
// of several passes.
TEST(Animation, EventsFireOncePerPass) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float length;
        float frame;
        int frames;
        std::map<std::string, int> counts;
    } cases[] = {
        {"loop", WrapMode::Loop, 1.0f, 0.1f, 29, {{"Start", 3}, {"Mid", 3}, {"End", 2}}},
        {"ping-pong", WrapMode::PingPong, 1.0f, 0.1f, 29, {{"Start", 2}, {"Mid", 3}, {"End", 1}}},
        {"once", WrapMode::Once, 1.0f, 0.1f, 29, {{"Start", 1}, {"Mid", 1}, {"End", 1}}},
        {"frames longer than the clip", WrapMode::Loop, 0.04f, 0.1f, 9, {{"Start", 23}, {"Mid", 23}, {"End", 22}}},
    };
    for (const Case& c : cases) {
        Harness h(c.frame);
        GameObject& o = GameObject::Create("Ending");
        auto clip = Ramp("Spin", c.wrap, c.length);
        clip->AddEvent(0.0f, "Start");
        clip->AddEvent(c.length * 0.5f, "Mid");
        clip->AddEvent(c.length, "End");
        EventCounter& counter = o.AddComponent<EventCounter>();
        Animated(o, {clip}).Play("Spin");
        h.Frames(c.frames);
        // Comparing whole maps also fails on an event name that nobody expected.
        EXPECT_EQ(counter.counts, c.counts) << c.name;
    }
}

TEST(Animation, PlayRestartsStopKeepsThePoseAndEventsMaySwitchClips) {
    Harness h(kFrame);
    GameObject& o = GameObject::Create("Ending");
    auto hit = Ramp("EndingHit", WrapMode::Once, 0.5f);
    hit->AddEvent(0.5f, "Done");
    auto spin = Ramp("EndingSpin", WrapMode::Loop);
    EventCounter& counter = o.AddComponent<EventCounter>();
    Animation& animation = Animated(o, {hit, spin});
    // Runs from inside event delivery, so Play is called on the animation while it is still
    // dealing with the clip that just ended.
    counter.reactions["Done"] = [&] { animation.Play("EndingSpin"); };

    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(animation.GetClip("EndingHit")->length(), 0.5f);
    ASSERT_TRUE(animation.Play("EndingHit"));
    h.Frames(4);
    EXPECT_TRUE(animation.IsPlaying("EndingHit"));
    EXPECT_FALSE(animation.IsPlaying("EndingSpin"));
    EXPECT_TRUE(animation.Play("EndingHit"));  // from the start again
    // x had reached 0.4 after the four frames; the restart has to show in the pose without another
    // frame.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.0f);

    h.Frames(10);  // the event at the end hands over to the spin
    EXPECT_EQ(counter.counts["Done"], 1);
    EXPECT_TRUE(animation.IsPlaying("EndingSpin"));

    // Moves x off the spin's start, so that a Stop which rewound the pose would be caught.
    h.Frames(3);
    const float x = o.transform().localPosition().x;
    animation.Stop();
    h.Frames(3);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, x);

    EXPECT_FALSE(animation.Play("Missing"));
    EXPECT_TRUE(h.log().ContainsSubstring("no clip named 'Missing'"));
}

TEST(Animation, DefaultClipPlaysAutomaticallyOnStart) {
    for (bool autoPlay : {true, false}) {
        Harness h(kFrame);
        GameObject& o = GameObject::Create("Ball");
        Animation& animation = Animated(o, {Ramp("Spawn", WrapMode::Once), Ramp("Other", WrapMode::Once)}, autoPlay);
        // Automatic play takes effect within this first frame, and Spawn lasts a second, so it is
        // still running when checked.
        h.Frame();
        EXPECT_EQ(animation.IsPlaying("Spawn"), autoPlay);
        // Changes the clip that Play without a name uses. With automatic play on, Spawn is still
        // running here, so the call also has to replace a running clip.
        animation.SetClip("Other");
        EXPECT_TRUE(animation.Play());
        EXPECT_TRUE(animation.IsPlaying("Other"));
    }
}
