/*
 * Drives the game frame by frame: Step sets the clocks, runs the components' hooks, systems,
 * routines and timed calls in a fixed order, and leaves destruction and scene changes to the end.
 * Hooks may create, destroy, start or cancel things while a list is being walked. Lists are
 * therefore swapped out first, walked by index, or have their entries marked dead and removed
 * after the walk. Queues hold Refs and check them before use, since an object may go while it
 * waits.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// A coroutine the engine owns. Entries are held by pointer so that one stays in place while the
// list grows under a running routine. The owner's address is just compared, never followed. A
// running entry is somewhere on the call stack, so it must be neither resumed again nor freed.
struct Engine::RoutineEntry {
    uint64_t id;
    Ref<Component> owner;
    const Component* ownerAddress;
    Routine::Handle handle;
    bool dead = false;
    bool running = false;
    double heldSince = -1;  // game time its owner's timers were held from; < 0: not held
};

// A call due at a point in game time, so it stands still while the time scale is 0.
struct Engine::TimedCall {
    Ref<Component> owner;
    const Component* ownerAddress;
    std::string name;
    double dueAt;
    float period;  // < 0: once
    std::function<void()> call;
    bool dead = false;
    double heldSince = -1;
};

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

Engine::Engine() = default;

Scene& Engine::ActiveScene() {
    // Makes an empty scene on first need, so callers get one even before any scene is loaded.
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -1);
    return *active_;
}

std::vector<Scene*> Engine::LoadedScenes() {
    std::vector<Scene*> scenes;
    scenes.push_back(&ActiveScene());
    scenes.push_back(&persistent_);
    return scenes;
}

void Engine::AddSystem(EngineSystem* system) {
    // A system added twice would otherwise run twice a frame.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- Frame ---------------------------------------------------------------------------------

void Engine::Step(float dt) {
    // Limits the time after a stall, and with it the number of fixed steps needed to catch up. The
    // limit comes before the time scale, so unscaled time is held back too.
    dt = std::clamp(dt, 0.0f, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime += dt;
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    RunPendingStarts();

    fixedAccumulator_ += Time::deltaTime;
    // Time left over is carried to the next frame: with steps of 0.02 and 0.05 passed, two steps
    // run and 0.01 stays. The small allowance keeps rounding from putting off a step that is due.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ForEachActiveComponent(&Component::FixedUpdate, Component::kFixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::fixedDeltaTime);
    }

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ProcessInput();
    ForEachActiveComponent(&Component::Update, Component::kUpdate);
    RunRoutines(false);
    RunTimedCalls();
    ForEachActiveComponent(&Component::LateUpdate, Component::kLateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    RunRoutines(true);
    // The frame's hooks have all run, so objects can be freed and the scene replaced without
    // pulling them from under a loop.
    DestroyMarked();
    ActivatePendingScene();
    std::vector<std::function<void()>> calls;
    // Swapped out, so a call that asks for another one gets it after the next frame.
    calls.swap(afterFrame_);
    for (auto& call : calls) call();
}

void Engine::CallAfterFrame(std::function<void()> call) { afterFrame_.push_back(std::move(call)); }

// Calls one hook on the components that have it, in the active scene and then the persistent one.
// Sizes are read afresh on each turn because hooks may add objects. A component added meanwhile
// may be reached but is not called, as started_ is set in RunPendingStarts alone.
void Engine::ForEachActiveComponent(void (Component::*hook)(), uint8_t bit) {
    for (Scene* scene : {&ActiveScene(), &persistent_}) {
        auto& objects = scene->objects_;
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* o = objects[i].get();
            if (!o || o->destroyed_) continue;
            // Whether the object is active is asked once one of its components has the hook.
            bool activeChecked = false;
            for (size_t j = 0; j < o->components_.size(); ++j) {
                Component* c = o->components_[j].get();
                if (!(c->hooks_ & bit)) continue;
                if (!activeChecked) {
                    if (!o->activeInHierarchy()) break;
                    activeChecked = true;
                }
                if (c->started_ && c->enabled_ && !c->destroyed_) (c->*hook)();
                // The hook may have destroyed or switched off its own object; the remaining
                // components are then left out.
                if (o->destroyed_ || !o->activeSelf_) break;
            }
        }
    }
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Component>> batch;
    // Components queued by a Start() go into the emptied list and start in the next frame.
    batch.swap(pendingStart_);
    // The sort is stable, so equal orders start as they were queued. A component that has gone
    // counts as order 0, which keeps the comparison consistent.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        const int oa = a ? a->StartOrder() : 0;
        const int ob = b ? b->StartOrder() : 0;
        return oa < ob;
    });
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        // Cleared before the checks below, or QueueStart would refuse the component later.
        c->startQueued_ = false;
        if (!c->gameObject_->activeInHierarchy()) continue;  // queued again when it becomes active
        if (!c->enabled_) continue;                           // queued again when enabled
        // Set before the call, so a component that disables and enables itself in Start() is not
        // queued again.
        c->started_ = true;
        c->Start();
    }
}

// ---- Creation ------------------------------------------------------------------------------

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    // Builds can nest, and just the outermost end releases the waiting components: at depth 2 the
    // first call leaves 1 and returns.
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> batch;
    batch.swap(pendingAwake_);
    for (auto& ref : batch)
        if (Component* c = ref.Get()) QueueAwake(*c);
}

// Parks the component while a build runs, otherwise wakes it and queues its start. EndBuild calls
// it again for the parked ones once the depth is 0.
void Engine::QueueAwake(Component& c) {
    if (c.destroyed_) return;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(Ref<Component>(&c));
        return;
    }
    // Not kept in any queue: the component must be passed in again when its object becomes active.
    if (!c.gameObject_->activeInHierarchy()) return;
    if (!c.awoken_) {
        // Set first, so that Awake() does not run twice if it leads back here.
        c.awoken_ = true;
        c.Awake();
    }
    if (!c.started_) QueueStart(c);
}

void Engine::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(Ref<Component>(&c));
}

// ---- Destruction ---------------------------------------------------------------------------

void Engine::MarkForDestroy(GameObject& object) {
    if (object.destroyed_ || object.destroyMarked_) return;
    object.destroyMarked_ = true;
    destroyQueue_.push_back(Ref<GameObject>(&object));
}

void Engine::MarkForDestroy(Component& component) {
    // There is no mark as for objects, so a component may be queued twice; DestroyMarked skips a
    // Ref that no longer leads to one.
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Set first, so a second request from OnDestroy() returns at once. Routines and timed calls
    // stop before the hook, and a component that was not awoken gets no OnDestroy().
    c.destroyed_ = true;
    StopRoutinesOf(c);
    CancelInvoke(c, nullptr);
    if (c.awoken_) c.OnDestroy();
    c.Unregister();
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // The parent goes first, then its children in hierarchy order.
    std::vector<GameObject*> family{&object};
    // The list grows while it is walked, which adds the tree level by level: a parent with
    // children B and C, and D under B, gives parent, B, C, D.
    for (size_t i = 0; i < family.size(); ++i)
        for (Transform* child : family[i]->transform().children()) family.push_back(&child->gameObject());
    // The whole family is flagged before the first hook runs, so hooks see relatives as destroyed
    // and a nested DestroyNow on one of them does nothing.
    for (GameObject* member : family) member->destroyed_ = true;
    for (GameObject* member : family) {
        for (size_t j = 0; j < member->components_.size(); ++j) DestroyComponentNow(*member->components_[j]);
        for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnObjectDestroyed(*member);
        member->Unregister();
        if (member->scene_) member->scene_->needsCompact_ = true;
    }
    // Gone from its parent at once (the parent may be freed first); the memory goes at the end of
    // the frame.
    object.transform().Detach();
}

void Engine::DestroyMarked() {
    // OnDestroy() may mark more objects or components, so this repeats until both queues stay
    // empty.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            // Taken before the erase below, which frees the component.
            GameObject& owner = *c->gameObject_;
            DestroyComponentNow(*c);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    ActiveScene().Compact();
    persistent_.Compact();
}

// ---- Routines ------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() { LogError("A routine ended with an exception"); }

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // The frame now belongs to the engine, and SweepRoutines destroys it.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = Ref<Component>(&owner);
    entry->ownerAddress = &owner;
    entry->handle = handle;
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    ResumeRoutine(*raw);  // runs at once up to its first wait
    // Copied before the sweep, which frees the entry if the routine has already ended.
    const uint64_t id = raw->id;
    if (!resumingRoutines_) SweepRoutines();
    return {id};
}

// Starts a routine that another one awaits, under the same owner. It gives 0 when the child ended
// at once or no live parent was found, and the parent then carries on without suspending.
uint64_t Engine::StartChildRoutine(Routine::Handle parent, Routine child) {
    for (auto& e : routines_)
        if (e->handle == parent && !e->dead)
            if (Component* owner = e->owner.Get()) {
                // Starting the child adds to the list being walked, so the loop must not go on
                // afterwards.
                RoutineHandle h = StartRoutine(*owner, std::move(child));
                return IsRoutineRunning(h) ? h.id : 0;
            }
    return 0;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    const uint64_t id = Engine::Instance().StartChildRoutine(parent, std::move(child));
    if (id == 0) return false;  // the sub-routine already ended: carry on at once
    parent.promise().waitKind = WaitKind::Child;
    parent.promise().child = id;
    return true;
}

void Wait::await_suspend(Routine::Handle h) const {
    h.promise().waitKind = Routine::WaitKind::Seconds;
    h.promise().resumeAt = Time::time + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    h.promise().waitKind = Routine::WaitKind::RealSeconds;
    h.promise().resumeAt = Time::unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().waitKind = Routine::WaitKind::NextFrame;
    // A routine that asks for this during Update of frame 10 is looked at later in the same frame;
    // 10 is not above 10, so it resumes in frame 11.
    h.promise().frameRequested = Time::frameCount;
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
    if (entry.dead || !entry.owner) {
        entry.dead = true;
        return;
    }
    // A routine may start others, so resuming nests. The old value is put back, and no sweep
    // happens until the outermost resume or pass is over.
    const bool wasResuming = resumingRoutines_;
    resumingRoutines_ = true;
    entry.running = true;
    // An awaiter that sets no kind leaves None, which resumes in the next ordinary pass.
    entry.handle.promise().waitKind = Routine::WaitKind::None;
    entry.handle.resume();
    entry.running = false;
    resumingRoutines_ = wasResuming;
    if (entry.handle.done()) entry.dead = true;
    // A wait begun while the owner's timers are held starts held.
    if (const Component* owner = entry.owner.Get(); owner && owner->timersPaused_ && entry.heldSince < 0)
        entry.heldSince = Time::time;
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during the pass have already run to their first wait, so they are left for
    // the next pass.
    const size_t count = routines_.size();
    const bool wasResuming = resumingRoutines_;
    resumingRoutines_ = true;
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.running) continue;
        const Component* owner = e.owner.Get();
        if (!owner) {
            e.dead = true;
            continue;
        }
        if (owner->timersPaused_) continue;
        auto& p = e.handle.promise();
        bool due = false;
        switch (p.waitKind) {
            case Routine::WaitKind::EndOfFrame: due = endOfFrame; break;
            // The tiny allowance accepts a time that rounding left just short.
            case Routine::WaitKind::Seconds: due = !endOfFrame && Time::time >= p.resumeAt - 1e-9; break;
            case Routine::WaitKind::RealSeconds: due = !endOfFrame && Time::unscaledTime >= p.resumeAt - 1e-9; break;
            case Routine::WaitKind::NextFrame: due = !endOfFrame && Time::frameCount > p.frameRequested; break;
            // A missing condition counts as met.
            case Routine::WaitKind::Condition: due = !endOfFrame && (!p.condition || p.condition()); break;
            // A child stands after its parent in the list, so when it ends in this pass the parent
            // goes on in the next frame.
            case Routine::WaitKind::Child: due = !endOfFrame && !IsRoutineRunning({p.child}); break;
            case Routine::WaitKind::None: due = !endOfFrame; break;
        }
        if (due) ResumeRoutine(e);
    }
    resumingRoutines_ = wasResuming;
    if (!resumingRoutines_) SweepRoutines();
}

void Engine::SweepRoutines() {
    // Stable, because routines are resumed in list order. A dead entry that is still running stays
    // for a later sweep: its frame cannot be destroyed while it executes.
    auto dead = std::stable_partition(routines_.begin(), routines_.end(),
                                      [](const auto& e) { return !e->dead || e->running; });
    std::vector<std::unique_ptr<RoutineEntry>> gone;
    for (auto it = dead; it != routines_.end(); ++it) gone.push_back(std::move(*it));
    routines_.erase(dead, routines_.end());
    // Destroying a frame can run destructors that start or stop routines: do it after the erase.
    for (auto& e : gone) e->handle.destroy();
}

void Engine::StopRoutine(RoutineHandle handle) {
    // Marks only; if a routine is being resumed, the pass around it does the removal.
    for (auto& e : routines_)
        if (e->id == handle.id) e->dead = true;
    if (!resumingRoutines_) SweepRoutines();
}

void Engine::StopRoutinesOf(const Component& owner) {
    bool any = false;
    for (auto& e : routines_)
        if (e->ownerAddress == &owner && !e->dead) e->dead = any = true;
    if (any && !resumingRoutines_) SweepRoutines();
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& e : routines_)
        if (e->id == handle.id) return !e->dead;
    // Ended routines are removed from the list, so an unknown id counts as not running.
    return false;
}

int Engine::RunningRoutineCount() const {
    int n = 0;
    for (const auto& e : routines_)
        if (!e->dead) ++n;
    return n;
}

// ---- Timed calls ---------------------------------------------------------------------------

void Engine::Invoke(Component& owner, const std::string& name, float delay, float period, std::function<void()> call) {
    // A repeating call replaces earlier repeating ones of the same name, while single calls add
    // up. The old one is marked, not erased, since RunTimedCalls may be walking the list.
    if (period >= 0)
        for (auto& t : timedCalls_)
            if (t->ownerAddress == &owner && t->name == name && t->period >= 0) t->dead = true;
    auto entry = std::make_unique<TimedCall>();
    entry->owner = Ref<Component>(&owner);
    entry->ownerAddress = &owner;
    entry->name = name;
    entry->dueAt = Time::time + std::max(0.0f, delay);
    entry->period = period;
    entry->call = std::move(call);
    // A call made while the owner is held begins to count down on release.
    if (owner.timersPaused_) entry->heldSince = Time::time;
    timedCalls_.push_back(std::move(entry));
}

void Engine::CancelInvoke(const Component& owner, const std::string* name) {
    for (auto& t : timedCalls_)
        if (t->ownerAddress == &owner && (!name || t->name == *name)) t->dead = true;
}

bool Engine::IsInvoking(const Component& owner, const std::string& name) const {
    for (const auto& t : timedCalls_)
        if (!t->dead && t->ownerAddress == &owner && t->name == name && t->owner) return true;
    return false;
}

void Engine::HoldTimersOf(const Component& owner, bool held) {
    const double now = Time::time;
    for (auto& e : routines_) {
        if (e->ownerAddress != &owner || e->dead) continue;
        if (held) {
            // The first hold counts; holding again does not move the time.
            if (e->heldSince < 0) e->heldSince = now;
            continue;
        }
        // Moves a game-time wait on by the length of the hold: held at 10, due at 12 and released
        // at 15, it comes due at 17, with its 2 seconds still ahead. Real-time waits are not moved
        // and may be due on release.
        if (e->heldSince >= 0 && e->handle.promise().waitKind == Routine::WaitKind::Seconds)
            e->handle.promise().resumeAt += now - e->heldSince;
        e->heldSince = -1;
    }
    for (auto& t : timedCalls_) {
        if (t->ownerAddress != &owner || t->dead) continue;
        if (held) {
            if (t->heldSince < 0) t->heldSince = now;
            continue;
        }
        if (t->heldSince >= 0) t->dueAt += now - t->heldSince;
        t->heldSince = -1;
    }
}

void Engine::RunTimedCalls() {
    // Calls added by other calls wait for the next frame, even with no delay.
    const size_t count = timedCalls_.size();
    for (size_t i = 0; i < count && i < timedCalls_.size(); ++i) {
        TimedCall* t = timedCalls_[i].get();
        if (t->dead) continue;
        const Component* owner = t->owner.Get();
        if (!owner) {
            t->dead = true;
            continue;
        }
        if (owner->timersPaused_ || Time::time < t->dueAt - 1e-9) continue;
        if (t->period >= 0) {
            // Counts from the time it was due, not from now, so lateness does not add up: with
            // period 0.5, a call due at 2.0 and made at 2.03 is next due at 2.5. It runs at most
            // once a frame, and a period of 0 still moves forward a little.
            t->dueAt += std::max(t->period, 1e-4f);
        } else {
            // Marked before the call, so IsInvoking is already false inside it.
            t->dead = true;
        }
        auto call = t->call;  // the call may cancel or re-register itself
        call();
    }
    timedCalls_.erase(std::remove_if(timedCalls_.begin(), timedCalls_.end(), [](const auto& t) { return t->dead; }),
                      timedCalls_.end());
}

// ---- Scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& [index, entry] : sceneRegistry_)
        if (index == buildIndex) {
            // Registering an index again replaces its name and builder.
            entry = {std::move(name), std::move(builder)};
            return;
        }
    sceneRegistry_.push_back({buildIndex, {std::move(name), std::move(builder)}});
}

bool Engine::IsSceneRegistered(int buildIndex) const {
    for (const auto& [index, entry] : sceneRegistry_)
        if (index == buildIndex) return true;
    return false;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoad(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsSceneRegistered(buildIndex)) {
        LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered");
        op->isDone = true;
        return op;
    }
    // Whoever waits on the replaced operation is let go, though its scene is not loaded.
    if (pendingLoad_) pendingLoad_->operation->isDone = true;  // a newer request wins
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{buildIndex, op, Time::frameCount});
    return op;
}

void Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

void Engine::ActivatePendingScene() {
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    // A load asked for this frame goes through at once if activation is allowed; if it is not, the
    // load waits at least until the next frame.
    if (load.operation->allowSceneActivation && load.requestedFrame == Time::frameCount) {
        // LoadScene asked this frame with activation allowed: no need to wait for a frame.
    } else if (Time::frameCount <= load.requestedFrame) {
        return;
    }
    // While activation is held back, progress stands at 0.9 or more and the load is tried again
    // each frame.
    load.operation->progress = std::max(load.operation->progress, 0.9f);
    if (!load.operation->allowSceneActivation) return;

    // Taken out first, so a load requested by a hook, the builder or a listener becomes a new
    // pending one.
    auto pending = std::move(pendingLoad_);
    const SceneEntry* entry = nullptr;
    for (const auto& [index, e] : sceneRegistry_)
        if (index == pending->buildIndex) entry = &e;
    if (!entry) return;

    if (active_) {
        // The old scene is still the active one while its OnDestroy() hooks run; if it were reset
        // first, ActiveScene() would make an empty one for them.
        active_->DestroyAll();
        active_.reset();
    }
    // Objects of the old scene that were marked but not yet freed go now.
    persistent_.Compact();
    active_ = std::make_unique<Scene>(entry->name, pending->buildIndex);
    building_ = active_.get();
    // Holds back Awake() until the builder has finished. The new components get Start() in the
    // next frame, after the listeners below.
    BeginBuild();
    entry->builder(*active_);
    building_ = nullptr;
    EndBuild();
    pending->operation->progress = 1.0f;
    pending->operation->isDone = true;
    for (size_t i = 0; i < sceneLoadedListeners_.size(); ++i) sceneLoadedListeners_[i](*active_);
}

void detail::ForEachLiveObject(const std::function<void(GameObject&)>& f) {
    for (Scene* scene : Engine::Instance().LoadedScenes())
        for (size_t i = 0; i < scene->objects().size(); ++i) {
            GameObject* o = scene->objects()[i].get();
            // Destroyed objects stay in the list until the scene is compacted, so they are skipped
            // here.
            if (o && !o->isDestroyed()) f(*o);
        }
}

// ---- Reset ---------------------------------------------------------------------------------

void Engine::Reset() {
    // Scenes are destroyed before the queues are cleared, so whatever their hooks queue is dropped
    // as well. Registered systems, scenes and scene listeners stay.
    pendingLoad_.reset();
    if (active_) active_->DestroyAll();
    active_.reset();
    persistent_.DestroyAll();
    for (auto& e : routines_) e->dead = true;
    resumingRoutines_ = false;
    SweepRoutines();
    timedCalls_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    afterFrame_.clear();
    buildDepth_ = 0;
    fixedAccumulator_ = 0.0f;
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::time = Time::unscaledTime = 0.0;
    Time::timeScale = 1.0f;
    Time::frameCount = 0;
}

}  // namespace engine
