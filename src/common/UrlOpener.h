#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quobble {

// Opens web pages, store pages and mail links with the desktop's opener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;

    // The opener the game uses: the desktop's, unless a test put another one in.
    static UrlOpener& Shared();
    // nullptr goes back to the desktop's opener.
    static void SetShared(UrlOpener* opener);

    // Form-style escaping: letters, digits and "-_.~" stay, a space becomes "+", every other byte
    // of the UTF-8 text a percent code.
    static std::string Escape(std::string_view text);
};

// Starts a program with the URL as its last argument, through an argument vector and never a
// shell, so no character of the URL is interpreted. A missing program is logged; the game goes on.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::vector<std::string> command = {"xdg-open"}) : _command(std::move(command)) {}
    void Open(const std::string& url) override;

private:
    std::vector<std::string> _command;
};

}  // namespace quobble
