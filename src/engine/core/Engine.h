#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// A platform service that takes part in the frame: physics, input, rendering, audio.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}       // physics step and its callbacks
    virtual void ProcessInput() {}                // input and UI events
    virtual void Render() {}
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
};

// The frame loop and everything it owns: the loaded scenes, pending first frames, routines, timed
// calls and the destruction queue. One per process; tests reset it between cases.
//
// Frame order: pending Start()s -> fixed steps (0.02 s) -> input and UI events -> Update() ->
// due routines and timed calls -> LateUpdate() -> render -> end-of-frame routines -> destruction of
// objects marked this frame -> scene activation.
class Engine {
public:
    static Engine& Instance();

    // Advances the world by dt real seconds (capped at Time::maximumDeltaTime).
    void Step(float dt);
    // Destroys every scene and object, drops routines, systems' objects and timed calls, resets the
    // clock. Registered scene builders, scene-loaded listeners, templates and systems stay.
    void Reset();
    // Runs `call` once at the end of the current frame, when no object is being run: the place for
    // work that may Reset() the world. Calls queued from such a call run at the end of the next.
    void CallAfterFrame(std::function<void()> call);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    std::vector<Scene*> LoadedScenes();
    Scene& ActiveScene();
    Scene& PersistentScene() { return persistent_; }
    Scene* SceneBeingBuilt() { return building_; }

    // Builder batches defer Awake() until the outermost batch ends, so builders can set fields first.
    void BeginBuild();
    void EndBuild();

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    uint64_t StartChildRoutine(Routine::Handle parent, Routine child);
    int RunningRoutineCount() const;

    // Timed calls.
    void Invoke(Component& owner, const std::string& name, float delay, float period, std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Holds the owner's waits in game seconds and its timed calls, or lets them go on with the
    // time they had left when they were held (see Component::PauseTimers).
    void HoldTimersOf(const Component& owner, bool held);

    // Scene loading (see SceneManager).
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool IsSceneRegistered(int buildIndex) const;
    std::shared_ptr<AsyncOperation> RequestSceneLoad(int buildIndex);
    void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    // Object bookkeeping, used by GameObject and Component.
    void QueueAwake(Component& component);
    void QueueStart(Component& component);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void DestroyNow(GameObject& object);

private:
    Engine();
    struct RoutineEntry;
    struct TimedCall;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void RunPendingStarts();
    // `bit` is the hook's Component::Hook: components whose type has no version of it are passed by.
    void ForEachActiveComponent(void (Component::*hook)(), uint8_t bit);
    void RunRoutines(bool endOfFrame);
    void ResumeRoutine(RoutineEntry& entry);
    void RunTimedCalls();
    void DestroyMarked();
    void ActivatePendingScene();
    void DestroyComponentNow(Component& component);
    void SweepRoutines();

    Scene persistent_{"DontDestroyOnLoad", -1};
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::vector<std::function<void()>> afterFrame_;
    std::vector<EngineSystem*> systems_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    int buildDepth_ = 0;
    float fixedAccumulator_ = 0.0f;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool resumingRoutines_ = false;
    std::vector<std::unique_ptr<TimedCall>> timedCalls_;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<std::pair<int, SceneEntry>> sceneRegistry_;
    std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        int64_t requestedFrame;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
};

}  // namespace engine
