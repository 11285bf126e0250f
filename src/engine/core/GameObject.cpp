/*
 * Keeps a tree of objects and their components consistent: new objects go into a scene, and
 * changes of activity, parent or scale are passed on to components and children. Waking, stopping
 * routines and destruction are handed to the Engine singleton. Effective activity depends on the
 * object's own flag and on those of its ancestors, and components are queued for waking when it
 * turns on. The lookups by name and tag see only objects that are active in this sense.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Instance();
    // A parent's scene wins over the one being built. If that parent has no scene, the active
    // scene is used.
    Scene* scene = parent ? parent->gameObject().scene() : engine.SceneBeingBuilt();
    if (!scene) scene = &engine.ActiveScene();
    GameObject& object = scene->Adopt(std::make_unique<GameObject>(std::move(name), scene));
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

GameObject::GameObject(std::string name, Scene* scene) : name(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go before the transform so that their destructors can still read it.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only the flag changes, as the effective state stays off; the
    // parent's own activation reaches this object later through ActivationChanged.
    const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) ActivationChanged(active);
}

void GameObject::ActivationChanged(bool nowActive) {
    if (destroyed_) return;
    Engine& engine = Engine::Instance();
    // Index and size are read afresh on each pass, so the loop survives components_ growing under
    // it, which could leave a range-for with dangling iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            engine.QueueAwake(*c);
        } else {
            // As on the engine the game was designed for: deactivation ends an object's routines.
            engine.StopRoutinesOf(*c);
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // A child switched off by its own flag ends the descent: its subtree was inactive before
        // and stays so.
        if (child.activeSelf_) child.ActivationChanged(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    // A copied component starts its life afresh.
    component->awoken_ = component->started_ = component->startQueued_ = component->destroyed_ = false;
    // The reference is taken before the move and stays valid, because only the owning pointer
    // changes hands. On an inactive object the component simply waits for ActivationChanged to
    // queue it.
    Component& c = *component;
    components_.push_back(std::move(component));
    if (activeInHierarchy()) Engine::Instance().QueueAwake(c);
}

void GameObject::NotifyScaleChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->OnScaleChanged();
    for (Transform* child : transform_.children()) child->gameObject().NotifyScaleChanged();
}

void GameObject::OnParentChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->OnParentChanged();
    // Children hear only of the scale, not of the new parent.
    NotifyScaleChanged();
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    detail::ForEachLiveObject([&](GameObject& o) {
        // The first match in visiting order wins; later ones are skipped, though the walk still
        // runs to its end.
        if (!found && o.activeInHierarchy() && o.name == name) found = &o;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachLiveObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    detail::ForEachLiveObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag == tag) found.push_back(&o);
    });
    return found;
}

void Destroy(GameObject& object) { Engine::Instance().MarkForDestroy(object); }
void Destroy(Component& component) { Engine::Instance().MarkForDestroy(component); }
void DestroyImmediate(GameObject& object) { Engine::Instance().DestroyNow(object); }

void DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        LogWarning("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    Scene& persistent = Engine::Instance().PersistentScene();
    if (object.scene() == &persistent || !object.scene()) return;
    // The whole hierarchy moves with its root.
    std::vector<GameObject*> family{&object};
    // The list grows while it is walked, so it is indexed: a root with children A and B, where A
    // has child C, gives root, A, B, C.
    for (size_t i = 0; i < family.size(); ++i)
        for (Transform* child : family[i]->transform().children()) family.push_back(&child->gameObject());
    for (GameObject* member : family) {
        // Read before scene_ is overwritten, since the old scene must release the object.
        Scene* from = member->scene();
        persistent.Adopt(from->Release(*member));
        member->scene_ = &persistent;
    }
}

}  // namespace engine
