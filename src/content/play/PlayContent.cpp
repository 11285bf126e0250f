/*
 * Registers the play templates, then the play scene, whose builder looks templates up by path.
 */
#include "content/play/PlayContent.h"

#include "content/play/FieldTemplates.h"
#include "content/play/PlayScene.h"
#include "engine/core/Scene.h"
#include "ui/LoadingScreen.h"

namespace quobble {

void RegisterPlayContent() {
    RegisterPlayTemplates();
    engine::SceneManager::Register(PlaySceneIndex, "Play", BuildPlayScene);
}

}  // namespace quobble
