#pragma once
#include <cstdint>
#include <string>

// Where the memory goes: resources count the bytes they hold as they come and go, by kind
// ("texture pixels", "sound samples"), and the report gives each kind's peak beside the process's
// peak resident size (quobble --memory-report).
namespace engine::MemoryReport {

void Add(const char* kind, int64_t bytes);
std::string Text();

}  // namespace engine::MemoryReport
