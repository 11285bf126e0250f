#pragma once
#include "core/ArtData.h"
#include "core/Boards.h"
#include "core/LevelSet.h"
#include "core/Levels.h"

namespace quobble {

// All fixed game content, as the game hub holds it.
struct GameDefinition {
    Levels LevelsData;
    Boards BoardsData;
    LevelsSetsContainer LevelSetsData;
    quobble::ArtData ArtData;
};

}  // namespace quobble
