#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace quobble {

// Runs an outline material's colour through a list, one colour a second, wrapping from the last to
// the first; refreshed every fifth frame.
class OutlineMaterialColorize : public engine::Component {
public:
    engine::MaterialPtr outline;
    std::vector<engine::Color> colors;
    int frameCount = 0;

    void UpdateColor();

    void Start() override { UpdateColor(); }
    void Update() override;
};

}  // namespace quobble
