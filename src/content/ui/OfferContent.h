#pragma once

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace quobble {

class UiManager;

namespace OfferTemplates {
// The full-screen house advertisement the local ad network shows (HouseAd on its root).
inline constexpr const char* HouseAd = "Ads/HouseAd";
}  // namespace OfferTemplates

// Registers the house advertisement; main() and tests call it once at start-up, with the other UI.
void RegisterOfferContent();

// The advertisement facade, its network client and the local network, on the loading overlay.
void AddAdvertisements(engine::GameObject& overlay);

// The play UI's offers: the rewarded offer pop-up (added to the scene's pop-ups), the paid-continue
// window and the lives row of the HUD (shown by Lives levels only).
void AddOfferUi(UiManager& ui, engine::ui::RectTransform& hud, engine::ui::RectTransform& popups);

}  // namespace quobble
