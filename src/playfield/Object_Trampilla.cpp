/*
 * Puts the trapdoor's panels and the lever's handle back to fixed local poses each time Controls
 * raises OnReset, from Start until OnDestroy. Ball contacts are not supported and are only logged.
 */
#include "playfield/Object_Trampilla.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "playfield/Controls.h"

namespace quobble {

void Object_Trampilla::Start() { Controls::OnReset.Add(this, &Object_Trampilla::ResetTrampilla); }

// The channel is static and outlives this object, so the handler has to be taken off before the
// object goes.
void Object_Trampilla::OnDestroy() { Controls::OnReset.Remove(this, &Object_Trampilla::ResetTrampilla); }

void Object_Trampilla::ResetTrampilla() {
    // The handle is child 1, so the lever needs at least two children. A missing lever is only
    // logged and the panels are still reset.
    if (engine::GameObject* lever = engine::GameObject::Find("Palanca(Clone)"); lever && lever->transform().childCount() > 1)
        lever->transform().GetChild(1)->SetLocalPosition({0.0f, 0.27f, 0.0f});
    else
        engine::LogError("ResetTrampilla: no lever \"Palanca(Clone)\" with a handle");
    if (transform().childCount() < 2) {
        engine::LogError("ResetTrampilla: the trapdoor has no two panels");
        return;
    }
    engine::Transform& left = *transform().GetChild(0);
    engine::Transform& right = *transform().GetChild(1);
    // The panels mirror each other at x = 0.85 and -0.85, relative to their parent, so the pose
    // holds wherever the trapdoor stands.
    left.SetLocalPosition({0.85f, -0.099f, 0.0f});
    right.SetLocalPosition({-0.85f, -0.099f, 0.0f});
    left.SetLocalScale({1.9f, 1.71f, 3.16f});
    right.SetLocalScale({1.9f, 1.71f, 3.16f});
}

void Object_Trampilla::CollisionEnter(PlayerController& /*_player*/) { NotImplemented("Object_Trampilla.CollisionEnter"); }

void Object_Trampilla::TriggerEnter(PlayerController& /*_player*/) { NotImplemented("Object_Trampilla.TriggerEnter"); }

}  // namespace quobble
