#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>

#include "CurvePlot.h"
#include "engine/render/AssetPath.h"
#include "content/ContentCheck.h"
#include "content/play/PlayContent.h"
#include "core/DefinitionLoader.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "playfield/bot/DifficultyCurve.h"

namespace {

using namespace quobble;

std::string Percent(double share) { return fmt::format("{:6.2f}%", share * 100.0); }

std::string Sets(const std::vector<int>& indices) {
    std::string text;
    for (int index : indices) text += (text.empty() ? "" : " ") + std::to_string(index);
    return text;
}

void PrintCurve(const GameDefinition& definition, const DifficultyCurve& curve) {
    std::printf("Level sets: the share of the launches that score\n  set   share  scoring/launches\n");
    for (size_t i = 0; i < curve.sets.size(); ++i)
        std::printf("%5zu %s  %7d/%d%s\n", i, Percent(curve.sets[i].share()).c_str(), curve.sets[i].scoring,
                    curve.sets[i].launches, curve.solvable[i] ? "" : "  unsolvable");
    std::printf("\nLevels: the mean of their rounds' shares\nlevel  mode         share  sets\n");
    const auto& rows = definition.LevelsData.dataArray;
    for (size_t i = 0; i < curve.levels.size(); ++i)
        std::printf("%5zu  %-9s  %s  %s\n", i, std::string(kGameModeNames.Name(rows[i].gamemode)).c_str(),
                    Percent(curve.levels[i]).c_str(), Sets(rows[i].objectset).c_str());
    std::printf("\nBands of %d levels: the mean of their shares\n levels    share\n", DifficultyCurve::BandSize);
    for (size_t b = 0; b < curve.bands.size(); ++b) {
        const size_t first = b * DifficultyCurve::BandSize;
        const size_t last = std::min(curve.levels.size(), first + DifficultyCurve::BandSize) - 1;
        std::printf("%3zu-%-3zu  %s\n", first, last, Percent(curve.bands[b]).c_str());
    }
}

}  // namespace

// Level designers run `quobble-data check` before committing content: it runs every rule of the
// content check (the game's start-up checks, every picture decoded in full, the rules the play
// field's physics answers, the difficulty curve measured with the shot solver), and prints every
// problem on its own line. `quobble-data curve` prints the
// measure per set, level and band, and plots it.
int main(int argc, char** argv) {
    CLI::App app{"Checks the game's content files and measures how hard their levels are."};
    app.require_subcommand(1);
    std::string dataDir = engine::AssetsRoot() + "/data";
    CLI::App* check = app.add_subcommand("check", "Check a content folder; exit 0 only when it has no problems");
    check->add_option("DIR", dataDir, "The content folder (default: the game's assets/data)");
    CLI::App* curve = app.add_subcommand("curve", "Print how hard every level set, level and ten levels are, and plot it");
    curve->add_option("DIR", dataDir, "The content folder (default: the game's assets/data)");
    std::string plotPath = "difficulty-curve.png";
    curve->add_option("--plot", plotPath, "The plot of difficulty against level number (PNG)")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    engine::SetMinimumLogLevel(engine::LogLevel::Warning);
    if (check->parsed()) {
        const std::vector<std::string> problems = CheckContent(dataDir);
        for (const std::string& line : problems) std::printf("%s\n", line.c_str());
        return problems.empty() ? 0 : 1;
    }
    // The curve is measured on tables that load: the solver flies their sets on the play field.
    GameDefinition definition;
    const std::vector<std::string> problems = LoadGameDefinition(dataDir, definition);
    if (!problems.empty()) {
        for (const std::string& line : problems) std::printf("%s\n", line.c_str());
        return 1;
    }
    RegisterPlayContent();
    const DifficultyCurve measured = DifficultyCurve::Measure(definition);
    PrintCurve(definition, measured);
    if (!engine::WritePng(plotPath, PlotCurve(definition, measured, LaunchGrid{}))) {
        std::fprintf(stderr, "quobble-data: could not write %s\n", plotPath.c_str());
        return 1;
    }
    std::printf("\nPlot: %s\n", plotPath.c_str());
    return 0;
}
