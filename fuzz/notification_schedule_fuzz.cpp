// Feeds arbitrary bytes to the desktop notification service as its saved schedule. What it keeps
// must survive its own save and a read back, and delivering never shows a notification twice.
#include <cstdint>
#include <string_view>

#include "FuzzFolder.h"
#include "common/NotificationService.h"
#include "engine/core/Log.h"

namespace {
std::filesystem::path folder;
constexpr int64_t kNow = 1800000000;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    folder = fuzzing::ScratchFolder("quobble-schedule-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = folder / quobble::DesktopNotificationService::FileName;
    fuzzing::WriteOnly(folder, file, data, size);
    // No command: a due notification is only logged.
    quobble::DesktopNotificationService service(file, [] { return kNow; }, {});
    const std::size_t read = service.Scheduled().size();
    service.DeliverDue();
    const std::size_t left = service.Scheduled().size();
    if (left > read) fuzzing::Fail("delivering added notifications");
    for (const auto& entry : service.Scheduled())
        if (entry.dueTime <= kNow) fuzzing::Fail("a due notification stayed in the schedule");
    if (left == read) return 0;  // nothing was saved
    quobble::DesktopNotificationService again(file, [] { return kNow; }, {});
    if (again.Scheduled().size() != left) fuzzing::Fail("the saved schedule read back differs");
    return 0;
}
