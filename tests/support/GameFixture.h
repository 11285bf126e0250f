#pragma once
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DataFolder.h"
#include "core/DefinitionLoader.h"
#include "common/SaveFile.h"
#include "core/Game.h"
#include "core/GameDefinition.h"

namespace testing_support {

// A small definition built in code, so that tests do not move when the shipped levels change.
struct DefinitionOptions {
    int levels = 3;
    int rounds = 1;
    quobble::GameMode gamemode = quobble::GameMode::Lives;
    int rewardCoins = 50;
    int rewardPieces = 2;
    // Width and height of each board; every board hands its cells out from the last to the first.
    std::vector<std::pair<int, int>> boards = {{2, 2}};
};

inline std::shared_ptr<quobble::GameDefinition> MakeDefinition(const DefinitionOptions& options) {
    using namespace quobble;
    auto definition = std::make_shared<GameDefinition>();
    for (int i = 0; i < options.levels * options.rounds; ++i) {
        LevelSet set;
        set.LevelSetObjects.push_back({LevelSetObjectType::Ball, {0.0f, -6.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}});
        set.LevelSetObjects.push_back({LevelSetObjectType::End, {static_cast<float>(i % 5) - 2.0f, 4.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}});
        definition->LevelSetsData.LevelSets.push_back(set);
    }
    for (int level = 0; level < options.levels; ++level) {
        LevelsData row;
        row.level = level;
        row.gamemode = options.gamemode;
        row.limit = 3;
        // Level i plays the sets i*rounds ... i*rounds + rounds - 1, in reverse, so a row's sets are
        // told apart from the round number.
        for (int r = options.rounds - 1; r >= 0; --r) row.objectset.push_back(level * options.rounds + r);
        row.rewardcoins = options.rewardCoins + level;
        row.rewardpieces = options.rewardPieces;
        definition->LevelsData.dataArray.push_back(row);
    }
    for (const auto& [width, height] : options.boards) {
        BoardsData board;
        board.boardwidth = width;
        board.boardheight = height;
        for (int cell = width * height - 1; cell >= 0; --cell) board.piecesorder.push_back(cell);
        definition->BoardsData.dataArray.push_back(board);
        definition->ArtData.Locations.push_back({});
    }
    return definition;
}

// Each test gets an empty data folder and a game hub that has never been used.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(QUOBBLE_BINARY_DIR) / "test-data" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        quobble::DataFolder::Set(folder_);
        quobble::Game::Reset();
    }
    void TearDown() override {
        quobble::SaveFile::WaitForWrites();
        quobble::Game::Reset();
        quobble::DataFolder::Set({});
    }

    // The shipped content tables.
    void UseShippedDefinition() {
        definition_ = std::make_shared<quobble::GameDefinition>();
        const auto problems =
            quobble::LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition_);
        ASSERT_TRUE(problems.empty()) << problems.front();
        quobble::Game::InitializeDefinition(definition_);
    }
    void UseDefinition(const DefinitionOptions& options = {}) {
        definition_ = MakeDefinition(options);
        quobble::Game::InitializeDefinition(definition_);
    }
    // As a restart of the game: the records are read again from the data folder.
    void Restart() {
        quobble::Game::Reset();
        if (definition_) quobble::Game::InitializeDefinition(definition_);
    }

    std::filesystem::path folder_;
    std::shared_ptr<quobble::GameDefinition> definition_;
};

// The names of the files completed in a folder (written and closed, or renamed into place), in the
// order it happened.
class FolderWrites {
public:
    explicit FolderWrites(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        quobble::SaveFile::WaitForWrites();  // saves made before are not this watcher's
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FolderWrites() { ::close(fd_); }
    FolderWrites(const FolderWrites&) = delete;
    FolderWrites& operator=(const FolderWrites&) = delete;

    // Names seen since the last call, leaving out temporary files.
    std::vector<std::string> Take() {
        quobble::SaveFile::WaitForWrites();
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        ssize_t length;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const std::string name = event->len ? event->name : "";
                if (!name.empty() && name.find(".tmp") == std::string::npos) names.push_back(name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_;
};

}  // namespace testing_support
