#pragma once
#include "persistence/PuzzlePieceIndex.h"

namespace quobble {

// The analytics calls the saved records make; the analytics facade implements it. The records
// hold a pointer to it, where null means nothing is reported.
class StorageAnalytics {
public:
    virtual ~StorageAnalytics() = default;
    virtual void SendPuzzlePieceEvent(PuzzlePieceIndex puzzlePieceIndex, bool isPlaced) = 0;
    virtual void ModifyConsent(bool isAnalyticsConsentAccepted) = 0;
};

}  // namespace quobble
