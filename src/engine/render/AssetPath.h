#pragma once
#include <string>
#include <string_view>

namespace engine {

// A path under the assets folder (absolute paths are kept). QUOBBLE_ASSETS overrides the folder
// the build was configured with, for installed copies.
std::string AssetPath(std::string_view path);

}  // namespace engine
