#pragma once
#include "engine/core/Component.h"

namespace quobble {

class PlayerController;

// Something on the field that reacts when a ball enters it. Only TriggerEnter is ever called, by
// the ball's trigger handling.
class LevelObject : public engine::Component {
public:
    virtual void CollisionEnter(PlayerController& _player) = 0;
    virtual void TriggerEnter(PlayerController& _player) = 0;

protected:
    // An operation a level object does not support: logged, nothing else happens.
    void NotImplemented(const char* operation) const;
};

}  // namespace quobble
