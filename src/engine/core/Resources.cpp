/*
 * Keeps builders in a map by path and creates objects either by running a builder on a new root or
 * by copying a live hierarchy. Each Instantiate wraps its work in BeginBuild and EndBuild, so the
 * objects are filled in before the build closes. Copying recurses through the children, depth
 * first.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> templates;
    return templates;
}

// "Suns/Sunset" gives "Sunset"; a path without a slash is returned whole.
std::string LastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Name and active state are left to the caller, which sets the name at creation and the active
// state after this returns.
void CopyInto(const GameObject& from, GameObject& to) {
    to.tag = from.tag;
    to.layer = from.layer;
    to.transform().SetLocalPosition(from.transform().localPosition());
    to.transform().SetLocalRotation(from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
    for (const auto& c : from.components()) {
        if (!c->IsAlive()) continue;
        if (auto copy = c->Clone()) {
            to.AttachCopy(std::move(copy));
        } else {
            // A null clone costs only that component; the rest of the copy goes on.
            LogError("Instantiate: a component of '" + from.name + "' cannot be copied and was left out");
        }
    }
    for (Transform* child : from.transform().children()) {
        const GameObject& original = child->gameObject();
        if (original.isDestroyed()) continue;
        GameObject& copy = GameObject::Create(original.name, &to.transform());
        CopyInto(original, copy);
        copy.SetActive(original.activeSelf());
    }
}

}  // namespace

void Resources::Register(std::string path, std::function<void(GameObject&)> build) {
    Template t{path, std::move(build)};
    Registry()[std::move(path)] = std::move(t);
}

// The pointer stays valid when other paths are added, and registering the same path again changes
// the template it points to. Clear() invalidates it.
const Template* Resources::Load(std::string_view path) {
    auto& registry = Registry();
    auto it = registry.find(path);
    return it == registry.end() ? nullptr : &it->second;
}

void Resources::Clear() { Registry().clear(); }

GameObject& Instantiate(const Template& source, Transform* parent) {
    Engine& engine = Engine::Instance();
    engine.BeginBuild();
    GameObject& root = GameObject::Create(LastPart(source.path), parent);
    if (source.build) source.build(root);
    engine.EndBuild();
    return root;
}

GameObject& Instantiate(const Template& source, glm::vec3 position, glm::quat rotation, Transform* parent) {
    Engine& engine = Engine::Instance();
    // This outer build encloses the one in the inner call, so the root is placed before the outer
    // EndBuild.
    engine.BeginBuild();
    GameObject& root = Instantiate(source, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    engine.EndBuild();
    return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::Instance();
    engine.BeginBuild();
    GameObject& copy = GameObject::Create(original.name + "(Clone)", parent);
    CopyInto(original, copy);
    copy.SetActive(original.activeSelf());
    engine.EndBuild();
    return copy;
}

}  // namespace engine
