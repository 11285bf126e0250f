/*
 * Hands an address to UrlOpener and falls back to the scene's message box when that fails.
 * OpenPage and OpenMail differ only in the wording they give OpenOrTell, which returns early on
 * success and just logs an error when there is no box to show.
 */
#include "ui/OpenLink.h"

#include "common/UrlOpener.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/Message_Screen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

void OpenOrTell(const std::string& url, const std::string& title, const std::string& body) {
    if (UrlOpener::Shared().Open(url)) return;
    UiManager* ui = Game::Ui();
    Message_Screen* message = ui ? ui->Popups().Get<Message_Screen>() : nullptr;
    if (!message) {
        engine::LogError("OpenLink: no message pop-up to tell the player that " + url + " could not be opened");
        return;
    }
    // In front of the pop-up whose link it answers, which may lie in another layer of the canvas.
    for (engine::Transform* node = &message->transform(); node; node = node->parent()) node->SetAsLastSibling();
    // The free-text Setup leaves no action behind, so the OK button just closes the box.
    message->Setup(title, body, "OK", true);
}

}  // namespace

void OpenPage(const std::string& url) {
    OpenOrTell(url, "NO BROWSER", "No browser could be opened for this page.\nIts address is:\n" + url);
}

void OpenMail(const std::string& url, const std::string& address) {
    OpenOrTell(url, "NO MAIL APP", "No mail program could be opened.\nPlease write to:\n" + address);
}

}  // namespace quobble
