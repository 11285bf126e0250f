#pragma once
#include "common/EventChannel.h"
#include "core/LevelSetObjectType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace quobble {

class ObstaclesPoolHandler;
class SoundsController;

// Puts the obstacles of the current round's level set on the field: shrinks the old set away and
// grows the new one in, one obstacle after another, and announces the start and the end of every
// build-up.
class LevelManager : public engine::Component {
public:
    // A level set starts to appear / stands complete. Both live across scenes and are emptied when a
    // level manager goes.
    static inline EventChannel<> OnLevelStartLoad;
    static inline EventChannel<> OnLevelFinishedLoading;

    engine::Ref<ObstaclesPoolHandler> PoolHandler;
    engine::Ref<SoundsController> sounds;  // may be absent: the build-up then runs silent

    int levelSetIndex = 0;

    // Requests the set of the current round; nothing happens when it was already requested.
    void LoadLevel();
    engine::Routine ShowNextLevel();
    engine::Routine HidePreviousLevel();

    // Pool index of a level-set object type; -1 for the ball, the ending and unknown types.
    static int MappedObjectType(LevelSetObjectType objectType);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Builds after the play-scene set-up has started the level.
    int StartOrder() const override { return 10; }

    int totalObjects() const { return _totalObjects; }

private:
    void PlayStoneSound();

    bool _isFirstSpawn = true;
    int _previousLevel = -1;
    int _totalObjects = 0;
};

}  // namespace quobble
