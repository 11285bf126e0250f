#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "content/ui/UiArt.h"
#include "engine/render/Color.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
class Image;
class Text;
class Button;
}  // namespace engine::ui

namespace quobble::UiBuilder {

// Small steps for building UI trees in reference pixels. Anchors and pivots are fractions of the
// parent; `position` is the pivot's offset from the anchor point.
inline constexpr glm::vec2 Centre{0.5f, 0.5f};
inline constexpr glm::vec2 Top{0.5f, 1.0f};
inline constexpr glm::vec2 Bottom{0.5f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f};
inline constexpr glm::vec2 Right{1.0f, 0.5f};
inline constexpr glm::vec2 TopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 TopRight{1.0f, 1.0f};
inline constexpr glm::vec2 BottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 BottomRight{1.0f, 0.0f};

engine::ui::RectTransform& Node(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size);
// A node that fills its parent, inset by `inset` on every side.
engine::ui::RectTransform& Fill(const std::string& name, engine::Transform& parent, float inset = 0);

// A sliced rounded rectangle (radius 0: a plain rectangle). Images do not take the pointer
// unless asked.
engine::ui::Image& AddImage(engine::ui::RectTransform& node, engine::SpritePtr sprite, engine::Color color,
                            bool takesPointer = false);
engine::ui::Image& AddRounded(engine::ui::RectTransform& node, int radius, engine::Color color,
                              bool takesPointer = false);

struct TextStyle {
    float size = 54;
    engine::Color color{1, 1, 1, 1};
    bool bold = true;
};
engine::ui::Text& AddText(engine::ui::RectTransform& node, const std::string& text, TextStyle style);

// A chunky rounded button: a darker base under a face that the press tints, a sheen on the face's
// upper half, a click sound. `content` fills the face (a label, an icon).
struct ButtonColors {
    engine::Color face;
    engine::Color base;
};
engine::ui::Button& AddButton(engine::ui::RectTransform& node, ButtonColors colors, int radius,
                              const std::function<void(engine::ui::RectTransform& face)>& content);
// A button with a text label; `label` receives the label's Text.
engine::ui::Button& AddLabelButton(engine::ui::RectTransform& node, ButtonColors colors, const std::string& text,
                                   engine::ui::Text** label = nullptr);
// A round button with an icon.
engine::ui::Button& AddIconButton(engine::ui::RectTransform& node, ButtonColors colors, UiArt::Icon icon,
                                  engine::Color iconColor);

}  // namespace quobble::UiBuilder
