// Feeds arbitrary bytes to the content loader as one of its files (the first byte picks which),
// beside the shipped others. Whatever the bytes, the loader answers with problem lines (each one
// line) or a definition, and never throws.
#include <cstdint>
#include <string_view>

#include "FuzzFolder.h"
#include "core/DefinitionLoader.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
fs::path data;
constexpr const char* kFiles[] = {"levels.json", "levelsets.json", "boards.json", "art.json", "notifications.json"};

void CheckLines(const std::vector<std::string>& problems) {
    for (const auto& line : problems)
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20) fuzzing::Fail("a problem line holds a line break or a control character");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    // The shipped tables in a scratch data folder, beside links to the shipped pictures.
    const fs::path assets(QUOBBLE_ASSETS_DIR);
    const fs::path root = fuzzing::ScratchFolder("quobble-content-fuzz");
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    data = root / "data";
    fs::create_directory(data);
    for (const char* name : kFiles) fs::copy_file(assets / "data" / name, data / name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const char* name = kFiles[bytes[0] % std::size(kFiles)];
    const fs::path file = data / name;
    const fs::path shipped = fs::path(QUOBBLE_ASSETS_DIR) / "data" / name;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || (size > 1 && std::fwrite(bytes + 1, 1, size - 1, out) != size - 1) || std::fclose(out) != 0)
        fuzzing::Fail("cannot write the scratch file");
    if (name == std::string_view("notifications.json")) {
        std::vector<quobble::Notification> notifications;
        CheckLines(quobble::LoadNotifications(data, notifications));
    } else {
        quobble::GameDefinition definition;
        CheckLines(quobble::LoadGameDefinition(data, definition));
    }
    fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
    return 0;
}
