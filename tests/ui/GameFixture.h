#pragma once
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/DataFolder.h"
#include "common/SaveFile.h"
#include "core/Game.h"

namespace ui_fixtures {

// The game hub on a data folder of its own, dropped again after the test.
class FreshGame {
public:
    explicit FreshGame(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("quobble_ui_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        quobble::DataFolder::Set(folder_);
        quobble::Game::Reset();
    }
    ~FreshGame() {
        quobble::SaveFile::WaitForWrites();  // the writer renames nothing into a folder being removed
        quobble::Game::Reset();
        quobble::DataFolder::Set({});
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace ui_fixtures
