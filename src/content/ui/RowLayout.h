#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Lays the active children of its object out in one centred horizontal row, `spacing` reference
// pixels apart, whenever their number changes (the challenge star slots are made at level start);
// `vertical` makes it a column, first on top.
class RowLayout : public engine::Component {
public:
    float spacing = 120;
    bool vertical = false;

    void LateUpdate() override;

private:
    int laidOut_ = -1;
};

}  // namespace quobble
