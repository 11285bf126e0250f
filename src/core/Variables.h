#pragma once

namespace quobble {

// Single-value data assets, declared for the data they carry.
struct FloatVariable {
    float Value = 0.0f;
};

struct IntVariable {
    int Value = 0;
};

}  // namespace quobble
