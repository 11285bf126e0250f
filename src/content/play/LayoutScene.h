#pragma once

namespace quobble {

// The authoring view: one level set laid out by the LevelBuilder on the play field, framed as in
// play, with nothing moving in. Not reachable from the game's own flow.
inline constexpr int LayoutSceneIndex = 2;

// Registers the layout scene showing level set `set` (the play templates must be registered).
// Answers false, with the reason logged, when the definition has no such set.
bool RegisterLayoutScene(int set);

}  // namespace quobble
