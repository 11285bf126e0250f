#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    for (auto& slot : objects_)
        if (slot.get() == &object) {
            needsCompact_ = true;
            return std::move(slot);  // leaves a null slot, dropped at the next compaction
        }
    return nullptr;
}

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Free in two steps: first take the dead ones out, then let them go, so destructors that walk
    // the hierarchy never see a half-erased vector.
    std::vector<std::unique_ptr<GameObject>> dead;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const auto& o) { return o && !o->isDestroyed(); });
    for (auto it = keep; it != objects_.end(); ++it)
        if (*it) dead.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    dead.clear();
}

void Scene::DestroyAll() {
    Engine& engine = Engine::Instance();
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->isDestroyed() && !o->transform().parent()) engine.DestroyNow(*o);
    }
    // Objects created by OnDestroy handlers while the scene went are taken down too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->isDestroyed()) engine.DestroyNow(*o);
    }
    needsCompact_ = true;
    Compact();
}

namespace SceneManager {
void Register(int buildIndex, std::string name, SceneBuilder builder) {
    Engine::Instance().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
bool IsRegistered(int buildIndex) { return Engine::Instance().IsSceneRegistered(buildIndex); }
void LoadScene(int buildIndex) { Engine::Instance().RequestSceneLoad(buildIndex)->allowSceneActivation = true; }
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return Engine::Instance().RequestSceneLoad(buildIndex); }
Scene& GetActiveScene() { return Engine::Instance().ActiveScene(); }
void OnSceneLoaded(std::function<void(Scene&)> listener) {
    Engine::Instance().AddSceneLoadedListener(std::move(listener));
}
}  // namespace SceneManager

}  // namespace engine
