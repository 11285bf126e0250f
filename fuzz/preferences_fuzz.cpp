// Feeds arbitrary bytes to the preference store as its preferences.json. Whatever it takes in must
// read back as it was after the store saves it: a stored value that the next start refuses would
// throw away every setting.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzFolder.h"
#include "common/PreferenceStore.h"
#include "engine/core/Log.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    folder = fuzzing::ScratchFolder("quobble-preferences-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = folder / quobble::PreferenceStore::FileName;
    fuzzing::WriteOnly(folder, file, data, size);
    quobble::PreferenceStore store(file);
    if (!std::filesystem::exists(file)) return 0;  // refused and kept aside
    for (const char* key : {"music", "sounds", "MenuTutorial"})
        if (!std::isfinite(store.GetFloat(key))) fuzzing::Fail("a preference read as a number that is not finite");
    const float music = store.GetFloat("music");
    const int tutorial = store.GetInt("MenuTutorial");
    store.SetInt("fuzz", 1);  // rewrites the file with everything it holds
    quobble::PreferenceStore again(file);
    if (!std::filesystem::exists(file)) fuzzing::Fail("a file the store saved was refused when read back");
    if (again.GetFloat("music") != music || again.GetInt("MenuTutorial") != tutorial || again.GetInt("fuzz") != 1)
        fuzzing::Fail("a preference changed through a save and a read");
    return 0;
}
