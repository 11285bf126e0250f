#pragma once

namespace quobble {

// The game's values in the preference store, and two fixed numbers.
class GameData {
public:
    // The coin count kept in the preference store ("Coins"), apart from the saved balance.
    static int Coins();
    static void SetCoins(int coins);
    // Volumes from 0 to 1, stored inverted ("sounds", "music") so that a missing key means full.
    static float SoundsVolume();
    static void SetSoundsVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);

    static inline int MaxCoinsCombo = 5;
    static inline int RewardPerChallenge = 100;
};

}  // namespace quobble
