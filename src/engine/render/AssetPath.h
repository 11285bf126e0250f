#pragma once
#include <string>
#include <string_view>

namespace engine {

// The assets folder: QUOBBLE_ASSETS when set; an installed game's share/quobble/assets beside
// its binary's folder (bin/); otherwise the source tree's, where the build was configured.
const std::string& AssetsRoot();

// A path under the assets folder (absolute paths are kept).
std::string AssetPath(std::string_view path);

}  // namespace engine
