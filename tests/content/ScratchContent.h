#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// A scratch copy of the shipped content (the checker looks for the pictures beside the data
// folder), so an editor test never writes into assets/.
class ScratchContent {
public:
    ScratchContent() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("quobble-content-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        for (const char* folder : {"data", "boards", "suns", "textures"})
            std::filesystem::copy(std::filesystem::path(QUOBBLE_ASSETS_DIR) / folder, root_ / folder,
                                  std::filesystem::copy_options::recursive);
    }
    ~ScratchContent() { std::filesystem::remove_all(root_); }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    std::filesystem::path data() const { return root_ / "data"; }

    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
