/*
 * Thin wrappers around the animation player that accept a null player, so callers can pass on the
 * result of a lookup without testing it first.
 */
#include "ui/Clips.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace quobble::Clips {

void Play(engine::Animation* animation, std::string_view clip) {
    if (!animation) return;
    if (clip.empty()) {
        animation->Play();
    } else {
        animation->Play(clip);
    }
}

void Stop(engine::Animation* animation) {
    if (animation) animation->Stop();
}

engine::Ref<engine::Animation> On(const engine::GameObject& object) { return object.GetComponent<engine::Animation>(); }

}  // namespace quobble::Clips
