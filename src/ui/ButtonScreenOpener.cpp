/*
 * Opens a pop-up on a button click and creates it on demand. Awake ties the click to OpenInstance,
 * which instantiates the template if there is no instance yet and then opens it.
 */
#include "ui/ButtonScreenOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace quobble {

void ButtonScreenOpener::Awake() {
    if (_isCopy) return;
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.AddListener([this] { OpenInstance(); }, this);
}

std::unique_ptr<engine::Component> ButtonScreenOpener::Clone() const {
    // The copy gets the template and the mark that silences its Awake, but not the instance.
    auto copy = std::make_unique<ButtonScreenOpener>();
    copy->popupTemplate = popupTemplate;
    copy->_isCopy = true;
    return copy;
}

void ButtonScreenOpener::OpenInstance() {
    if (!instance) {
        if (!popupTemplate) {
            engine::LogError("ButtonScreenOpener on " + name() + " has no pop-up template");
            return;
        }
        // The pop-up joins the canvas the button is drawn in.
        engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
        // The root canvas rather than the nearest one, so the pop-up is not placed inside a nested
        // canvas.
        engine::Transform* parent = canvas ? &canvas->rootCanvas()->transform() : nullptr;
        engine::GameObject& copy = engine::Instantiate(*popupTemplate, parent);
        instance = copy.GetComponent<BasePopup>();
        if (!instance) {
            engine::LogError("ButtonScreenOpener: the template " + popupTemplate->path + " has no pop-up");
            // The instance is still null here, so the next click tries again.
            engine::Destroy(copy);
            return;
        }
    }
    instance->Open();
}

}  // namespace quobble
