/*
 * Passes each value straight to or from the shared preference store, keeping no copy and clamping
 * nothing.
 */
#include "persistence/GameData.h"

#include "common/PreferenceStore.h"

namespace quobble {

int GameData::Coins() { return PreferenceStore::Shared().GetInt("Coins"); }
void GameData::SetCoins(int coins) { PreferenceStore::Shared().SetInt("Coins", coins); }
float GameData::SoundsVolume() { return 1.0f - PreferenceStore::Shared().GetFloat("sounds"); }
// A volume of 0.75 is stored as 0.25, and the getter's subtraction turns it back.
void GameData::SetSoundsVolume(float volume) { PreferenceStore::Shared().SetFloat("sounds", 1.0f - volume); }
float GameData::MusicVolume() { return 1.0f - PreferenceStore::Shared().GetFloat("music"); }
void GameData::SetMusicVolume(float volume) { PreferenceStore::Shared().SetFloat("music", 1.0f - volume); }

}  // namespace quobble
