#pragma once
#include <string>

namespace quobble {

// Opens a web or store page. When nothing could open it, the current scene's message pop-up says
// so and shows the address, so that the player can type it in elsewhere.
void OpenPage(const std::string& url);
// Opens a mail to `address`; when no mail program could be started, the message shows the address.
void OpenMail(const std::string& url, const std::string& address);

}  // namespace quobble
