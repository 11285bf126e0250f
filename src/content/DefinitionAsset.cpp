/*
 * Keeps one shared definition for the whole process and gives it to each Initializer that is added
 * to a scene.
 */
#include "content/DefinitionAsset.h"

#include "core/GameDefinition.h"
#include "core/Initializer.h"
#include "engine/core/GameObject.h"

namespace quobble {
namespace {
std::shared_ptr<const GameDefinition>& Asset() {
    static std::shared_ptr<const GameDefinition> asset;
    return asset;
}
}  // namespace

void SetDefinitionAsset(std::shared_ptr<const GameDefinition> definition) { Asset() = std::move(definition); }
std::shared_ptr<const GameDefinition> DefinitionAsset() { return Asset(); }

void AddInitializer() {
    auto& initializer = engine::GameObject::Create("Initializer").AddComponent<Initializer>();
    // Shares ownership, so a later SetDefinitionAsset does not free the tables this component
    // holds.
    initializer.gameDefinition = Asset();
}

}  // namespace quobble
