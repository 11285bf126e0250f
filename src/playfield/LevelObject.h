#pragma once
#include "engine/core/Component.h"

namespace quobble {

class PlayerController;
class MultiplayerPlayer;

// Something on the field that reacts when a ball enters it. Only TriggerEnter is ever called, by
// the balls' trigger handling. Few objects take the versus ball: by default it is refused.
class LevelObject : public engine::Component {
public:
    virtual void CollisionEnter(PlayerController& _player) = 0;
    virtual void TriggerEnter(PlayerController& _player) = 0;
    virtual void CollisionEnter(MultiplayerPlayer& /*_player*/) { NotImplemented("CollisionEnter"); }
    virtual void TriggerEnter(MultiplayerPlayer& /*_player*/) { NotImplemented("TriggerEnter"); }

protected:
    // An operation a level object does not support: logged, nothing else happens.
    void NotImplemented(const char* operation) const;
};

}  // namespace quobble
