#pragma once
#include "core/GameDefinition.h"
#include "engine/image/Image.h"
#include "playfield/bot/DifficultyCurve.h"

namespace quobble {

// Difficulty against level number: a point per level, coloured by its mode, a bar per ten levels
// at their mean, and the curve rule's marks, with axes and labels.
engine::Image PlotCurve(const GameDefinition& definition, const DifficultyCurve& curve, const LaunchGrid& grid);

}  // namespace quobble
