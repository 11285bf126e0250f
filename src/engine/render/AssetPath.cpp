#include "engine/render/AssetPath.h"

#include <cstdlib>

namespace engine {

std::string AssetPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    const char* overridden = std::getenv("QUOBBLE_ASSETS");
    std::string root = overridden && *overridden ? overridden : QUOBBLE_ASSETS_DIR;
    return root + "/" + std::string(path);
}

}  // namespace engine
