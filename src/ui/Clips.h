#pragma once
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace quobble::Clips {

// Plays a named clip, or the default one with an empty name; nothing without a player. Kept in a
// file of its own so that code drawing widgets need not see the animation headers.
void Play(engine::Animation* animation, std::string_view clip = {});
void Stop(engine::Animation* animation);
// The animation player on an object, if any.
engine::Ref<engine::Animation> On(const engine::GameObject& object);

}  // namespace quobble::Clips
