/*
 * Paints pictures in one of two runs: with --icons it writes only the app icons, otherwise it
 * fills the three asset subfolders. Both runs hand each picture to one shared write step, which
 * counts a failure and carries on, so a picture that cannot be written doesn't stop the rest but
 * still turns the exit code to 1.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Icons.h"
#include "Landscapes.h"
#include "Sprites.h"
#include "engine/image/Image.h"

// Paints the board pictures (boards/), the sun sprites (suns/) and the material textures
// (textures/) into the assets folder. Every picture comes from fixed seeds, so a run repaints the
// committed files byte for byte.
int main(int argc, char** argv) {
    CLI::App app{"Generates the game's pictures, suns and textures."};
    std::string assetsDir = QUOBBLE_ASSETS_DIR;
    app.add_option("ASSETS_DIR", assetsDir, "Where to write boards/, suns/ and textures/ (default: the game's assets)");
    std::string iconsDir;
    app.add_option("--icons", iconsDir, "Write only the web app's icons (icon-192.png, icon-512.png) into this folder");
    CLI11_PARSE(app, argc, argv);

    namespace fs = std::filesystem;
    int failures = 0;
    auto write = [&](const fs::path& folder, const std::string& name, const engine::Image& image) {
        // The error code keeps create_directories from throwing; a folder that could not be made
        // shows up as a failed WritePng below.
        std::error_code error;
        fs::create_directories(folder, error);
        const fs::path path = folder / (name + ".png");
        if (!engine::WritePng(path.string(), image)) {
            std::fprintf(stderr, "quobble-art: could not write %s\n", path.c_str());
            ++failures;
            return;
        }
        std::printf("%s (%d x %d, %ju bytes)\n", path.c_str(), image.width, image.height,
                    static_cast<uintmax_t>(fs::file_size(path, error)));
    };
    if (!iconsDir.empty()) {
        for (const auto& icon : quobble::art::AppIcons()) write(fs::path(iconsDir), icon.name, icon.image);
        return failures == 0 ? 0 : 1;
    }
    // Landscapes are painted one at a time as their turn comes, while Suns() and Textures() return
    // lists of finished images.
    for (const auto& landscape : quobble::art::Landscapes()) write(fs::path(assetsDir) / "boards", landscape.name, landscape.paint());
    for (const auto& sun : quobble::art::Suns()) write(fs::path(assetsDir) / "suns", sun.name, sun.image);
    for (const auto& texture : quobble::art::Textures()) write(fs::path(assetsDir) / "textures", texture.name, texture.image);
    return failures == 0 ? 0 : 1;
}
