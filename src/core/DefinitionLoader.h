#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameDefinition.h"
#include "core/Notification.h"

namespace quobble {

// The content files under a data folder (assets/data): levels.json, levelsets.json, boards.json
// and art.json make the GameDefinition, notifications.json the notification definitions. Pictures
// named by art.json are looked up in the data folder's parent, the assets folder.
//
// Each loader answers the problems it found, one line each naming the file, the row (or level set,
// board, location, notification) and the field; all are listed, not only the first. `out` is
// replaced only when there are none, so bad content never reaches the game half-loaded.
std::vector<std::string> LoadGameDefinition(const std::filesystem::path& dataDir, GameDefinition& out);
std::vector<std::string> LoadNotifications(const std::filesystem::path& dataDir, std::vector<Notification>& out);

}  // namespace quobble
