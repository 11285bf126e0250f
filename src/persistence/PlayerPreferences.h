#pragma once
#include <filesystem>
#include <string_view>

#include "persistence/Storable.h"
#include "persistence/StorageAnalytics.h"

namespace quobble {

// The player's consent choices.
class PlayerPreferences : public Storable<PlayerPreferences> {
public:
    static constexpr std::string_view ClassName = "PlayerPreferences";

    PlayerPreferences() = default;
    explicit PlayerPreferences(std::filesystem::path dataFolder) : Storable(std::move(dataFolder)) { Load(); }

    // The consent pop-up has been confirmed once.
    bool IsConsentAccepted() const { return isConsentAccepted; }
    // The pop-up's two toggles; setting them does not save.
    bool IsAdsConsentAccepted() const { return isAdsConsentAccepted; }
    void SetIsAdsConsentAccepted(bool accepted) { isAdsConsentAccepted = accepted; }
    bool IsAnalyticsConsentAccepted() const { return isAnalyticsConsentAccepted; }
    void SetIsAnalyticsConsentAccepted(bool accepted) { isAnalyticsConsentAccepted = accepted; }

    // The pop-up was confirmed: tells analytics the choice, marks consent as given and saves.
    void SaveConsent();
    // Where SaveConsent reports the choice; null reports nothing.
    void SetConsentListener(StorageAnalytics* analytics) { analytics_ = analytics; }

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("isConsentAccepted", self.isConsentAccepted);
        visit("isAdsConsentAccepted", self.isAdsConsentAccepted);
        visit("isAnalyticsConsentAccepted", self.isAnalyticsConsentAccepted);
    }

private:
    bool isConsentAccepted = false;
    bool isAdsConsentAccepted = false;
    bool isAnalyticsConsentAccepted = false;
    StorageAnalytics* analytics_ = nullptr;
};

}  // namespace quobble
