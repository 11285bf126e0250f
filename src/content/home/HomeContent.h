#pragma once

namespace quobble {

// Resource paths of the home scene's pop-up templates.
namespace HomeTemplates {
inline constexpr const char* ConsentPopup = "UI/ConsentPopup";
inline constexpr const char* RatePopup = "UI/RatePopup";
inline constexpr const char* ShopScreen = "UI/Shop_Screen";
inline constexpr const char* TestingScreen = "UI/Testing_Screen";
// The settings pop-up; the top bar shows its button once a template is registered here.
inline constexpr const char* SettingsScreen = "UI/Settings_Screen";
}  // namespace HomeTemplates

// Registers the home scene (build index 0) and the templates above: the board screen with its
// jigsaw, the top bar with the coins, the shop and settings buttons (and, in development builds,
// the testing screen's), and the message, rate, shop, consent and testing pop-ups. main() and
// tests call it once at start-up, after RegisterUiContent().
void RegisterHomeContent();

}  // namespace quobble
