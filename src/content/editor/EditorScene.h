#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quobble {

class LevelSetDocument;

// The level editor: a scene of its own, opened only by `quobble --editor`, never from the
// player's screens.
inline constexpr int EditorSceneIndex = 3;

// Opens the content folder in the editor on level set `set` (the first when none) and registers
// the editor scene (the play templates and UI content must be registered). False, with the
// reason in `error`, when the folder has no level-set table or there is no such set. A folder
// that fails the content check still opens: the problems show, and saving is refused until they
// are mended.
bool OpenEditor(const std::filesystem::path& dataDir, std::optional<int> set, std::string& error);

// The document the editor works on (tests read and script it).
LevelSetDocument& EditorDocument();
// The lines its status bar shows: what the last action said.
const std::vector<std::string>& EditorStatus();

}  // namespace quobble
