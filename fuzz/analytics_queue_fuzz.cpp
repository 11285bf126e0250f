// Feeds arbitrary bytes to the analytics queue as the file an earlier run left. The queue must keep
// its cap, hold only JSON objects, and read back the same after the clean-up it writes.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzFolder.h"
#include "common/AnalyticsQueue.h"
#include "engine/core/Log.h"

namespace {
std::filesystem::path folder;
constexpr std::size_t kCap = 2048;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    folder = fuzzing::ScratchFolder("quobble-queue-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = folder / "analytics-queue.jsonl";
    fuzzing::WriteOnly(folder, file, data, size);
    quobble::AnalyticsQueue queue(file, kCap);
    if (queue.Bytes() > kCap) fuzzing::Fail("the queue holds more than its cap");
    const auto events = queue.Front(queue.Size());
    for (const auto& event : events) {
        const auto parsed = nlohmann::json::parse(event, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || event.find('\n') != std::string::npos)
            fuzzing::Fail("the queue holds an event that is not one JSON object on one line");
    }
    queue.Append(R"({"name":"fuzz"})");
    quobble::AnalyticsQueue again(file, kCap);
    if (again.Front(again.Size()) != queue.Front(queue.Size())) fuzzing::Fail("the queue read back differs");
    return 0;
}
