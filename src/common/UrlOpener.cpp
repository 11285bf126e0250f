/*
 * Chooses how a link is opened and escapes text for use in one. Shared returns the opener given to
 * SetShared or else a static one, which opens a browser tab under Emscripten and starts a program
 * elsewhere. Open passes its URL on unchanged, so callers must run Escape on the parts beforehand.
 */
#include "common/UrlOpener.h"

#include "common/ProcessLauncher.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace quobble {

namespace {

// Not owned: the opener must live until SetShared is given another one or nullptr.
UrlOpener* shared = nullptr;

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab, so the game stays where it is.
EM_JS(int, QuobbleOpenTab, (const char* url), {
    // With noopener the browser answers null even when it opened the tab: ask for the window.
    const opened = window.open(UTF8ToString(url), '_blank');
    if (!opened) return 0;
    opened.opener = null;
    return 1;
});

class BrowserUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        if (QuobbleOpenTab(url.c_str())) return true;
        engine::LogWarning("Could not open " + url + ": the browser blocked the new tab");
        return false;
    }
};
#endif

}  // namespace

UrlOpener& UrlOpener::Shared() {
#ifdef __EMSCRIPTEN__
    static BrowserUrlOpener platform;
#else
    static DesktopUrlOpener platform;
#endif
    return shared ? *shared : platform;
}

void UrlOpener::SetShared(UrlOpener* opener) { shared = opener; }

std::string UrlOpener::Escape(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be negative, which would give a negative index into Hex. As an unsigned
        // byte, 0xC3 splits into 12 and 3 and becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(c)) {
            escaped += c;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        }
    }
    return escaped;
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (_command.empty()) {
        engine::LogError("Could not open " + url + ": no URL opener is set");
        return false;
    }
    // Works on a copy, so the URL is not left in _command for the next call.
    std::vector<std::string> arguments = _command;
    arguments.push_back(url);
    std::string error;
    if (StartProcess(std::move(arguments), error)) return true;
    engine::LogError("Could not open " + url + ": the URL opener " + _command[0] + " could not be started (" + error +
                     ")");
    return false;
}

}  // namespace quobble
