// The game's saved records as the reference formatter sees them. The library is named and
// versioned so that its full name is the library text the game writes; the streams of the two
// sides can then be compared byte for byte.
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class Storable<T> {
}

[Serializable]
public class ProgressStorage : Storable<ProgressStorage> {
    public int levelProgress;
}

[Serializable]
public class Currency {
    public int value;
    public int unclaimedValue;
}

[Serializable]
public class InventoryStorage : Storable<InventoryStorage> {
    public Currency coins = new Currency();
}

[Serializable]
public class PlayerPreferences : Storable<PlayerPreferences> {
    public bool isConsentAccepted;
    public bool isAdsConsentAccepted;
    public bool isAnalyticsConsentAccepted;
}

[Serializable]
public struct PuzzlePieceIndex {
    public PuzzlePieceIndex(int x, int y) : this() {
        X = x;
        Y = y;
    }
    public int X { get; private set; }
    public int Y { get; private set; }
}

[Serializable]
public class BoardsStorage : Storable<BoardsStorage> {
    public List<PuzzlePieceIndex> placedPieces = new List<PuzzlePieceIndex>();
    public List<PuzzlePieceIndex> unplacedPieces = new List<PuzzlePieceIndex>();
    public int currentBoard;
}
