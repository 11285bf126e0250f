#pragma once

namespace engine {
class GameObject;
}

namespace quobble::HomePopups {

// The home scene's own pop-ups, each on a fresh root object, with the card look of every pop-up.

// Two switches (personalised ads, analytics), accept-all and decline-all, the confirm button in
// their place once a choice is made (confirming also closes the pop-up), the privacy policy link
// and the data-deletion mail.
void BuildConsentPopup(engine::GameObject& root);
// Confirming opens the store page; "not really" answers with the sorry message.
void BuildRatePopup(engine::GameObject& root);
void BuildShopScreen(engine::GameObject& root);
// The reset switch and the level, board and piece fields of the cheats.
void BuildTestingScreen(engine::GameObject& root);

}  // namespace quobble::HomePopups
