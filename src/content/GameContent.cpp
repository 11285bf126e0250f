/*
 * Gathers the registration calls of the separate content areas in one function; a new area needs
 * its own call here to be registered along with the others.
 */
#include "content/GameContent.h"

#include "content/home/HomeContent.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/PlayContent.h"
#include "content/play/VersusContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/OfferContent.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"

namespace quobble {

void RegisterGameContent() {
    RegisterUiContent();
    RegisterModeContent();
    RegisterOfferContent();
    RegisterPlayContent();
    RegisterComboSkillContent();
    RegisterVersusContent();
    RegisterTutorialContent();
    RegisterHomeContent();
}

}  // namespace quobble
