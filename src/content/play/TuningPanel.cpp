/*
 * Builds a small overlay of three labelled sliders and ties them to a ModifierScript.
 * BuildTuningPanel makes the canvas and the panel, then AddRow lays out one row per quantity and
 * returns its slider and value text. Those go into the script's fields along with the Controls,
 * and only then are the listeners attached, so a slider's change reaches a script that is fully
 * wired.
 */
#include "content/play/TuningPanel.h"

#include <fmt/format.h>

#include "content/play/PlayTuning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playfield/Controls.h"
#include "playfield/ModifierScript.h"

namespace quobble {
namespace {

using engine::ui::RectTransform;

// The parts of a row that the script needs afterwards. The pointers do not own anything; the
// components belong to their game objects.
struct Row {
    engine::ui::Slider* slider;
    engine::ui::Text* value;
};

// Places a row by its index from the panel's top-left corner. The columns are fixed: label from 16
// to 156, slider from 160 to 400, value from 416 to 536, within a panel 540 wide. `start` should
// lie between `min` and `max`.
Row AddRow(RectTransform& panel, int index, const char* label, float min, float max, float start) {
    // The pivots are at half height, so this is the row's centre line: -30, -100 and -170 for the
    // three rows. A fourth would sit at -240, outside the panel's height of 230.
    const float y = -30.0f - index * 70.0f;
    RectTransform& name = RectTransform::Create(label, &panel.transform());
    name.SetAnchors({0, 1}, {0, 1});
    name.SetPivot({0, 0.5f});
    name.SetSizeDelta({140, 50});
    name.SetAnchoredPosition({16, y});
    auto& nameText = name.gameObject().AddComponent<engine::ui::Text>();
    nameText.SetText(label);
    nameText.fontSize = 30;

    RectTransform& track = RectTransform::Create("Slider", &panel.transform());
    track.SetAnchors({0, 1}, {0, 1});
    track.SetPivot({0, 0.5f});
    track.SetSizeDelta({240, 28});
    track.SetAnchoredPosition({160, y});
    track.gameObject().AddComponent<engine::ui::Image>().color = {1, 1, 1, 0.3f};
    RectTransform& fill = RectTransform::Create("Fill", &track.transform());
    fill.gameObject().AddComponent<engine::ui::Image>().color = {1.0f, 0.8f, 0.3f, 0.9f};
    auto& slider = track.gameObject().AddComponent<engine::ui::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.fillRect = &fill;
    // Sets the starting position without raising onValueChanged, since building the panel is not a
    // change by the user.
    slider.SetValueWithoutNotify(start);

    RectTransform& value = RectTransform::Create("Value", &panel.transform());
    value.SetAnchors({0, 1}, {0, 1});
    value.SetPivot({0, 0.5f});
    value.SetSizeDelta({120, 50});
    value.SetAnchoredPosition({416, y});
    auto& valueText = value.gameObject().AddComponent<engine::ui::Text>();
    valueText.SetText(fmt::format("{}", start));
    valueText.fontSize = 30;
    return {&slider, &valueText};
}

}  // namespace

void BuildTuningPanel(Controls& controls) {
    engine::GameObject& root = engine::GameObject::Create("TuningPanel");
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::ui::Canvas>().sortingOrder = 50;
    RectTransform& panel = RectTransform::Create("Panel", &root.transform());
    panel.SetAnchors({0, 1}, {0, 1});
    panel.SetPivot({0, 1});
    panel.SetSizeDelta({540, 230});
    panel.SetAnchoredPosition({20, -240});
    panel.gameObject().AddComponent<engine::ui::Image>().color = {0.1f, 0.1f, 0.2f, 0.6f};

    auto& modifier = root.AddComponent<ModifierScript>();
    const Row mass = AddRow(panel, 0, "Mass", 1.0f, 20.0f, PlayTuning::BallMass);
    const Row gravity = AddRow(panel, 1, "Gravity", 0.2f, 4.0f, PlayTuning::BallGravityScale);
    const Row force = AddRow(panel, 2, "Force", 20.0f, 250.0f, PlayTuning::Force);
    modifier.mass = mass.slider;
    modifier.gravity = gravity.slider;
    modifier.force = force.slider;
    modifier.massText = mass.value;
    modifier.gravityText = gravity.value;
    modifier.forceText = force.value;
    modifier.script = &controls;
    // One listener serves all three rows and ignores the value it is passed. It holds the script
    // through a Ref and tests it before the call, so a slider that outlives the script does
    // nothing.
    for (const Row& row : {mass, gravity, force})
        row.slider->onValueChanged.AddListener([ref = engine::Ref<ModifierScript>(&modifier)](float) {
            if (ref) ref->UpdateStats();
        }, &modifier);
}

}  // namespace quobble
