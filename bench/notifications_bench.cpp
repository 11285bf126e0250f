// The home scene's start replaces the week of reminders: one cancel and seven schedules, each an
// atomic write of the schedule file (flushed to disk) in a folder under /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/NotificationService.h"

namespace {

void BM_ReplaceWeekOfReminders(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("quobble_notify_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    quobble::DesktopNotificationService service(folder / quobble::DesktopNotificationService::FileName);
    quobble::LocalNotification reminder;
    reminder.title = "QUOBBLE V";
    reminder.message = "There were 12 Missing Pieces of the Puzzle. Tap to complete Level 30 and Finish your job!";
    reminder.ticker = "Unfinished puzzle, 12 Pieces left.";
    for (auto _ : state) {
        service.CancelAll();
        for (int day = 1; day <= 7; ++day) {
            reminder.delaySeconds = day * 86400;
            service.Schedule(reminder);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplaceWeekOfReminders)->Unit(benchmark::kMillisecond);

}  // namespace
