#pragma once
#include "playfield/LevelObject.h"

namespace quobble {

// A trapdoor with two panels (children 0 and 1) and a lever, the object named "Palanca(Clone)";
// it puts panels and lever back in place whenever the player gives up a shot.
class Object_Trampilla : public LevelObject {
public:
    void ResetTrampilla();
    void CollisionEnter(PlayerController& _player) override;
    void TriggerEnter(PlayerController& _player) override;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace quobble
