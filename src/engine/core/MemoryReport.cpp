#include "engine/core/MemoryReport.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <mutex>

namespace engine::MemoryReport {
namespace {

struct Kind {
    int64_t now = 0;
    int64_t peak = 0;
};

// Sounds are also freed on the audio thread. Clips and textures held by other statics are freed
// while the process exits, in any order, so the counts are never destroyed.
std::mutex& Lock() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::map<std::string, Kind>& Kinds() {
    static auto* kinds = new std::map<std::string, Kind>;
    return *kinds;
}

std::string ProcessPeak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return line.substr(6);
    return " unknown";
}

}  // namespace

void Add(const char* kind, int64_t bytes) {
    std::lock_guard lock(Lock());
    Kind& k = Kinds()[kind];
    k.now += bytes;
    if (k.now > k.peak) k.peak = k.now;
}

std::string Text() {
    std::lock_guard lock(Lock());
    std::string text = "Memory: process peak resident" + ProcessPeak() + "\n";
    for (const auto& [name, k] : Kinds())
        text += fmt::format("  {}: peak {:.1f} MB, now {:.1f} MB\n", name, k.peak / 1048576.0, k.now / 1048576.0);
    return text;
}

}  // namespace engine::MemoryReport
