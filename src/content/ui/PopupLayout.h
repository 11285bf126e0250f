#pragma once
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "content/ui/UiClips.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace quobble {
class BasePopup;
}

// The parts every scene's UI is built from: its canvas, animation players and the common pop-up
// card, so that the pop-ups of all scenes look alike.
namespace quobble::PopupLayout {

// A screen-space canvas on a root object; overlay canvases draw from low to high sorting order.
engine::ui::Canvas& MakeCanvas(engine::GameObject& root, int sortingOrder);
// The play scene's HUDs: over the controls' drag area (-10), under the play UI (10) whose pop-ups
// must cover them.
inline constexpr int HudOrder = 5;
engine::Animation& AddAnimation(engine::GameObject& object, std::initializer_list<UiClips::ClipPtr> clips,
                                bool playAutomatically);

// What every pop-up shares: a full-screen shade that catches the touches meant for what lies
// behind, and a card with a title band, a body and a confirm button. Off screen until its
// "ScreenIn" clip plays.
struct PopupParts {
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::RectTransform* body = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* confirm = nullptr;
    engine::ui::Text* confirmLabel = nullptr;
};
PopupParts BuildPopup(engine::GameObject& root, glm::vec2 panelSize, const std::string& confirmText);
// Hands the card's texts and buttons to the pop-up; the confirm button pulses while it is open.
void WirePopup(BasePopup& popup, const PopupParts& parts, engine::ui::Text* description);
// A round close button on the card's corner; it closes without the confirm action.
void AddCloseButton(BasePopup& popup, const PopupParts& parts);
// A coin and an amount side by side; answers the amount's text.
engine::ui::Text& AddCoinAmount(engine::ui::RectTransform& parent, glm::vec2 position);

}  // namespace quobble::PopupLayout
