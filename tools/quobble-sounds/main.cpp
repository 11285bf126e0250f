/*
 * Exports the game's sounds by walking their names, fetching each clip and saving it under its
 * name; a clip that fails is counted and skipped, so the others are still written and the exit
 * code becomes 1.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/sounds/GameSounds.h"

// Writes the game's synthesised sounds as WAV files, to listen to them or look at them in an editor.
int main(int argc, char** argv) {
    CLI::App app{"Writes every game sound as <folder>/<name>.wav (16-bit, 48 kHz)."};
    std::string folder;
    app.add_option("folder", folder, "Where to write the files")->required();
    CLI11_PARSE(app, argc, argv);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is no error, so a run can be repeated into it.
    if (error) {
        std::fprintf(stderr, "quobble-sounds: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    int failed = 0;
    for (std::string_view name : quobble::GameSounds::Names()) {
        const auto clip = quobble::GameSounds::Get(name);
        const std::string path = (std::filesystem::path(folder) / (std::string(name) + ".wav")).string();
        // The null test comes first, so WriteWav is called only on a clip that was found.
        if (!clip || !clip->WriteWav(path)) {
            ++failed;
            continue;
        }
        std::printf("%s  %.2f s  %s\n", path.c_str(), clip->length(), clip->channels() == 2 ? "stereo" : "mono");
    }
    return failed == 0 ? 0 : 1;
}
