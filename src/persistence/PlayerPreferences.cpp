/*
 * Confirms consent: reports the analytics choice, then saves all three flags.
 */
#include "persistence/PlayerPreferences.h"

namespace quobble {

void PlayerPreferences::SaveConsent() {
    if (analytics_) analytics_->ModifyConsent(isAnalyticsConsentAccepted);
    isConsentAccepted = true;
    Save();
}

}  // namespace quobble
