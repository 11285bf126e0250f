/*
 * Looks up one entry of the current round for callers such as Controls. A missing set and a
 * missing entry end in the same null, so one test covers both.
 */
#include "playfield/CurrentRound.h"

#include <fmt/format.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/Log.h"

namespace quobble {

const LevelSetObject* CurrentRoundEntry(LevelSetObjectType type, const char* caller) {
    const CurrentGame& game = Game::CurrentGame();
    const LevelSet* set = game.CurrentLevelSet();
    const LevelSetObject* entry = set ? set->GetFirstObject(type) : nullptr;
    if (!entry)
        engine::LogError(fmt::format("{}: round {} has no {} entry", caller, game.CurrentRound,
                                     kLevelSetObjectTypeNames.Name(type)));
    return entry;
}

}  // namespace quobble
