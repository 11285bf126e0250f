/*
 * Checks that the game's volumes and coins pass through the shared preference store.
 */
#include "persistence/GameData.h"

#include <gtest/gtest.h>

#include "common/PreferenceStore.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::TempFolder;

namespace {

TEST(GameDataTest, VolumesAreStoredInvertedSoThatAMissingKeyMeansFull) {
    TempFolder folder;
    PreferenceStore::Shared().Open(folder / PreferenceStore::FileName);
    EXPECT_EQ(GameData::MusicVolume(), 1.0f);
    // A stored 0.25 reads as 1 - 0.25 = 0.75.
    PreferenceStore::Shared().SetFloat("sounds", 0.25f);
    EXPECT_EQ(GameData::SoundsVolume(), 0.75f);
    GameData::SetSoundsVolume(1.0f);
    EXPECT_EQ(PreferenceStore::Shared().GetFloat("sounds"), 0.0f);
    GameData::SetCoins(40);
    EXPECT_EQ(PreferenceStore(folder / PreferenceStore::FileName).GetInt("Coins"), 40);
    // The shared store outlives this test, so it is moved off the folder before that is removed.
    PreferenceStore::Shared().Open({});
}

}  // namespace
