#pragma once
#include <memory>

#include "engine/animation/AnimationClip.h"

namespace quobble::UiClips {

using ClipPtr = std::shared_ptr<const engine::AnimationClip>;

// A scale key that scales x and y alike and leaves the flat UI's z alone.
inline glm::vec3 Uniform(float s) { return {s, s, 1}; }

// A pop-up's way on and off screen: the whole pop-up fades, its "Panel" child springs in from
// small and shrinks a little on the way out.
ClipPtr ScreenIn();
ClipPtr ScreenOut();
// A gentle, endless pulse of an object's scale (the animated button of a pop-up).
ClipPtr Pulse();
// A quick pop of the round counter when a new round starts.
ClipPtr CounterPop();
// An endless bob up and down from the local origin (the retry hint, the loading ball); the
// animated object sits centred in a placed parent.
ClipPtr Bob(float height, float period);
// The loading overlay fading in and out.
ClipPtr LoadingScreenIn();
ClipPtr LoadingScreenOut();

}  // namespace quobble::UiClips
