/*
 * Registers the builder functions of four pop-ups under their resource paths and that of the home
 * scene under its build index. The scene loads these templates while it is being built, so they
 * must be registered before then.
 */
#include "content/home/HomeContent.h"

#include "content/home/HomePopups.h"
#include "content/home/HomeScene.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "ui/LoadingScreen.h"

namespace quobble {

void RegisterHomeContent() {
    engine::Resources::Register(HomeTemplates::ConsentPopup, HomePopups::BuildConsentPopup);
    engine::Resources::Register(HomeTemplates::RatePopup, HomePopups::BuildRatePopup);
    engine::Resources::Register(HomeTemplates::ShopScreen, HomePopups::BuildShopScreen);
    engine::Resources::Register(HomeTemplates::TestingScreen, HomePopups::BuildTestingScreen);
    engine::SceneManager::Register(HomeSceneIndex, "Home", BuildHomeScene);
}

}  // namespace quobble
