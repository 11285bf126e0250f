#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

// A template: a named builder that fills a fresh root object with children and components.
struct Template {
    std::string path;
    std::function<void(GameObject& root)> build;
};

namespace Resources {
// Registers a template under a resource path ("Player", "Suns/Sunset"). A later registration
// under the same path replaces the earlier one.
void Register(std::string path, std::function<void(GameObject& root)> build);
// nullptr when nothing is registered under the path.
const Template* Load(std::string_view path);
void Clear();
}  // namespace Resources

// Runs a template's builder on a new root object (named after the last part of the path). Awake()
// of the new components runs once the builder is done.
GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
GameObject& Instantiate(const Template& source, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
// Copies a live object with its children; components are copied through Component::Clone().
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
