#pragma once
#include <cstdint>

namespace engine {

// A seedable uniform generator (xoshiro128**), with its own range mapping so that a seed gives the
// same sequence on every platform and standard library.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0x51ED2701u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    float Value();                              // [0, 1]
    int Range(int minInclusive, int maxExclusive);  // maxExclusive <= min answers min
    float Range(float minInclusive, float maxInclusive);

private:
    uint32_t s_[4];
};

// The process-wide generator the game draws from.
namespace Random {
RandomGenerator& Shared();
inline void InitState(uint32_t seed) { Shared().Seed(seed); }
inline int Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
inline float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
inline float Value() { return Shared().Value(); }
}  // namespace Random

}  // namespace engine
