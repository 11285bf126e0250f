#pragma once
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "ui/LoadingScreen.h"

namespace ui_fixtures {

// Stand-ins for the home (0) and play (1) scenes that count how often each was built.
struct TwoScenes {
    std::map<int, int> builds;

    TwoScenes() {
        for (int index : {quobble::HomeSceneIndex, quobble::PlaySceneIndex})
            engine::SceneManager::Register(index, index == 0 ? "Home" : "Play", [this, index](engine::Scene&) {
                ++builds[index];
            });
    }
    static int Active() { return engine::SceneManager::GetActiveScene().buildIndex(); }
};

// A loading screen as the first scene holds one.
inline quobble::LoadingScreen& MakeLoadingScreen() {
    return engine::GameObject::Create("LoadingScreen").AddComponent<quobble::LoadingScreen>();
}

}  // namespace ui_fixtures
