/*
 * Keeps a component's own flags and passes its routines and timed calls to the Engine with itself
 * as the owner, by which the engine later finds, holds or cancels them. Name, transform and
 * activity come from the game object, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // RunPendingStarts drops a disabled component from its queue, so enabling it has to queue it
    // again. One that is still queued is not added twice.
    if (enabled && awoken_ && !started_) Engine::Instance().QueueStart(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        LogWarning("Coroutine couldn't be started because the the game object '" + gameObject_->name +
                   "' is inactive!");
        return {};
    }
    return Engine::Instance().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Instance().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Instance().StopRoutinesOf(*this); }

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    // A negative period marks a call that runs once.
    Engine::Instance().Invoke(*this, name, delay, -1.0f, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> call) {
    // Below zero would mean once, so a negative period becomes 0, which repeats every frame.
    Engine::Instance().Invoke(*this, name, delay, period < 0 ? 0.0f : period, std::move(call));
}

// No name means all of the owner's calls.
void Component::CancelInvoke() { Engine::Instance().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& name) { Engine::Instance().CancelInvoke(*this, &name); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Instance().IsInvoking(*this, name); }

void Component::PauseTimers(bool paused) {
    if (timersPaused_ == paused) return;
    timersPaused_ = paused;
    Engine::Instance().HoldTimersOf(*this, paused);
}

}  // namespace engine
