#pragma once
#include <memory>

namespace quobble {

struct GameDefinition;

// The loaded definition tables, as the scenes' Initializer hands them to the game hub. main()
// loads the tables once and sets them here before the first scene is built.
void SetDefinitionAsset(std::shared_ptr<const GameDefinition> definition);
std::shared_ptr<const GameDefinition> DefinitionAsset();

// Adds the Initializer carrying the definition to a scene being built.
void AddInitializer();

}  // namespace quobble
