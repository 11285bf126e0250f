/*
 * Makes the UI's animation clips from keys of time and value. Clips without parameters are built
 * on the first call and shared from then on, as pointers to const so that no user can change
 * another's animation. An empty path addresses the animated object itself, a name one of its
 * children.
 */
#include "content/ui/UiClips.h"

namespace quobble::UiClips {
namespace {

using engine::AnimationClip;
using engine::Interpolation;
using engine::Key;

std::shared_ptr<AnimationClip> Make(const char* name, engine::WrapMode wrap = engine::WrapMode::Once) {
    return std::make_shared<AnimationClip>(name, wrap);
}

}  // namespace

ClipPtr ScreenIn() {
    static const ClipPtr clip = [] {
        auto c = Make("ScreenIn");
        c->AnimateOpacity("", {{0.0f, 0.0f}, {0.18f, 1.0f}});
        // The fade ends at 0.18, just before the panel peaks at 1.06, so the overshoot and
        // settling are seen at full opacity.
        c->AnimateScale("Panel", {{0.0f, Uniform(0.6f)}, {0.2f, Uniform(1.06f)}, {0.32f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

ClipPtr ScreenOut() {
    static const ClipPtr clip = [] {
        auto c = Make("ScreenOut");
        c->AnimateOpacity("", {{0.0f, 1.0f}, {0.2f, 0.0f}});
        c->AnimateScale("Panel", {{0.0f, Uniform(1.0f)}, {0.2f, Uniform(0.85f)}}, Interpolation::Smooth);
        return c;
    }();
    return clip;
}

ClipPtr Pulse() {
    static const ClipPtr clip = [] {
        auto c = Make("Pulse", engine::WrapMode::Loop);
        // The first and last keys are equal, so the loop restarts without a jump.
        c->AnimateScale("", {{0.0f, Uniform(1.0f)}, {0.6f, Uniform(1.06f)}, {1.2f, Uniform(1.0f)}}, Interpolation::Smooth);
        return c;
    }();
    return clip;
}

ClipPtr CounterPop() {
    static const ClipPtr clip = [] {
        auto c = Make("CounterPop");
        // The counter holds its size until 0.4, then swells to 1.35 and is back by 0.75.
        c->AnimateScale("", {{0.0f, Uniform(1.0f)}, {0.4f, Uniform(1.0f)}, {0.5f, Uniform(1.35f)}, {0.75f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// Height and period vary by caller, so each call makes a new clip. Bob(14, 1.4f) peaks 14 up at
// 0.7 and never dips below the origin.
ClipPtr Bob(float height, float period) {
    auto c = Make("Bob", engine::WrapMode::Loop);
    // Positions are local: put the animated object centred in a parent that is placed.
    c->AnimatePosition("", {{0.0f, {0, 0, 0}}, {period * 0.5f, {0, height, 0}}, {period, {0, 0, 0}}}, Interpolation::Smooth);
    return c;
}

ClipPtr LoadingScreenIn() {
    static const ClipPtr clip = [] {
        auto c = Make("LoadingScreenIn");
        c->AnimateOpacity("", {{0.0f, 0.0f}, {0.3f, 1.0f}});
        return c;
    }();
    return clip;
}

ClipPtr LoadingScreenOut() {
    static const ClipPtr clip = [] {
        auto c = Make("LoadingScreenOut");
        // Stays opaque until 0.15, then fades over the remaining 0.35.
        c->AnimateOpacity("", {{0.0f, 1.0f}, {0.15f, 1.0f}, {0.5f, 0.0f}});
        return c;
    }();
    return clip;
}

}  // namespace quobble::UiClips
