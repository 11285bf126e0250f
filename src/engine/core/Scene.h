#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A set of root and child objects that are loaded and unloaded together.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Objects in creation order; destroyed ones are dropped at the end of the frame.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject&);
    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Compact();
    void DestroyAll();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool needsCompact_ = false;
};

// Asynchronous scene load. The scene becomes ready (progress 0.9) on the frame after the request;
// it is activated at the end of the first frame in which it is ready and allowSceneActivation is set.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {
void Register(int buildIndex, std::string name, SceneBuilder builder);
bool IsRegistered(int buildIndex);
// Builds the scene at the end of this frame, replacing the active one.
void LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
Scene& GetActiveScene();
// Called after a scene has been built and before its objects run a frame.
void OnSceneLoaded(std::function<void(Scene&)> listener);
}  // namespace SceneManager

namespace detail {
// Every live object of the loaded scenes, in creation order (active scene first).
void ForEachLiveObject(const std::function<void(GameObject&)>& f);
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    detail::ForEachLiveObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (T* t : o.GetComponents<T>()) found.push_back(t);
    });
    return found;
}

template <class T>
T* FindObjectOfType() {
    T* result = nullptr;
    detail::ForEachLiveObject([&](GameObject& o) {
        if (!result && o.activeInHierarchy()) result = o.GetComponent<T>();
    });
    return result;
}

}  // namespace engine

