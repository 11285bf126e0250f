#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quobble {

// Opens web pages, store pages and mail links with the platform's opener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when nothing could be started to open the address (logged), so that the game can tell
    // the player and show the address instead.
    virtual bool Open(const std::string& url) = 0;

    // The opener the game uses: the desktop's, unless a test put another one in.
    static UrlOpener& Shared();
    // nullptr goes back to the desktop's opener.
    static void SetShared(UrlOpener* opener);

    // Form-style escaping: letters, digits and "-_.~" stay, a space becomes "+", every other byte
    // of the UTF-8 text a percent code.
    static std::string Escape(std::string_view text);
};

// Starts a program with the URL as its last argument, through an argument vector and never a
// shell, so no character of the URL is interpreted. A program that cannot be started is logged and
// answered false; the game goes on.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::vector<std::string> command = {"xdg-open"}) : _command(std::move(command)) {}
    bool Open(const std::string& url) override;

private:
    std::vector<std::string> _command;
};

}  // namespace quobble
