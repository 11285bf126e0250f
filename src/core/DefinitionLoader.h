#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/GameDefinition.h"
#include "core/Notification.h"

namespace quobble {

// The content files under a data folder (assets/data): levels.json, levelsets.json, boards.json
// and art.json make the GameDefinition, notifications.json the notification definitions. Pictures
// named by art.json are looked up in the data folder's parent, its assets root, by the checks here
// and by the game alike (ArtData::PicturePath).
//
// Each loader answers the problems it found, one line each naming the file, the row (or level set,
// board, location, notification) and the field; all are listed, not only the first. `out` is
// replaced only when there are none, so bad content never reaches the game half-loaded.
// How far the pictures are read: the header (PNG, at most engine::MaxImageSide a side), as the game
// does at start, or every pixel, as the content checker does.
enum class PictureCheck { Header, Decode };

std::vector<std::string> LoadGameDefinition(const std::filesystem::path& dataDir, GameDefinition& out,
                                            PictureCheck pictures = PictureCheck::Header);

// Texts that stand in for content files of the folder (by file name, "levelsets.json"), so that
// a change can be checked exactly as the game would load it before it is written.
using ContentTexts = std::map<std::string, std::string>;

// As LoadGameDefinition, with `replaced` read instead of the files of those names, and `out`
// filled with what could be read even when there are problems (the editor opens such a folder).
std::vector<std::string> ReadGameDefinition(const std::filesystem::path& dataDir, const ContentTexts& replaced,
                                            GameDefinition& out, PictureCheck pictures = PictureCheck::Header);
std::vector<std::string> LoadNotifications(const std::filesystem::path& dataDir, std::vector<Notification>& out);

}  // namespace quobble
