#include "playfield/ModifierScript.h"

#include <fmt/format.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Scene.h"
#include "playfield/Controls.h"
#include "playfield/PlayerController.h"

namespace quobble {

void ModifierScript::Start() {
    // The ball is made by the play-scene set-up, after the panel.
    if (!player)
        if (auto* ball = engine::FindObjectOfType<PlayerController>()) player = ball->body();
    if (!player) return;
    if (mass) mass->SetValue(player->mass());
    if (gravity) gravity->SetValue(player->gravityScale());
}

void ModifierScript::UpdateStats() {
    // fmt's shortest form reads like the ordinary decimal text of a float ("3.1", "10").
    if (player && mass) {
        player->SetMass(mass->value());
        if (massText) massText->SetText(fmt::format("{}", mass->value()));
    }
    if (player && gravity) {
        player->SetGravityScale(gravity->value());
        if (gravityText) gravityText->SetText(fmt::format("{}", gravity->value()));
    }
    if (script && force) {
        script->force = force->value();
        if (forceText) forceText->SetText(fmt::format("{}", force->value()));
    }
}

}  // namespace quobble
