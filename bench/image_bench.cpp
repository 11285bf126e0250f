#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/PngDecode.h"

using namespace engine;

// Decoding one board picture (1080 x 1920 RGB) the way the home screen does, from its file, and
// the same bytes through the general decoder the game used before (for the figures side by side).
// Peak memory of the two: run under heaptrack with --benchmark_filter.

namespace {

std::string BoardPath() {
    return (std::filesystem::path(QUOBBLE_ASSETS_DIR) / "boards" / "green_hills.png").string();
}

std::vector<uint8_t> BoardBytes() {
    std::ifstream in(BoardPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void BM_BoardPictureFromFile(benchmark::State& state) {
    const std::string path = BoardPath();
    for (auto _ : state) {
        Image image = LoadImageFile(path);
        if (image.empty()) state.SkipWithError("the board picture does not decode");
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_BoardPictureFromFile)->Unit(benchmark::kMillisecond);

// Decodes the board picture's bytes with `decode` on every iteration.
template <typename Decode>
void DecodeBoardBytes(benchmark::State& state, Decode decode) {
    const std::vector<uint8_t> bytes = BoardBytes();
    for (auto _ : state) {
        Image image = decode(bytes.data(), bytes.size());
        if (image.empty()) state.SkipWithError("the board picture does not decode");
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void BM_BoardPictureFromMemory(benchmark::State& state) {
    DecodeBoardBytes(state, [](const uint8_t* data, size_t size) { return LoadImageMemory(data, size); });
}
BENCHMARK(BM_BoardPictureFromMemory)->Unit(benchmark::kMillisecond);

void BM_BoardPictureGeneralDecoder(benchmark::State& state) {
    DecodeBoardBytes(state, [](const uint8_t* data, size_t size) { return png::DecodeAnyPng(data, size, nullptr); });
}
BENCHMARK(BM_BoardPictureGeneralDecoder)->Unit(benchmark::kMillisecond);

}  // namespace
