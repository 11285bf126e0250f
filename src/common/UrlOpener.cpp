#include "common/UrlOpener.h"

#include "common/ProcessLauncher.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace quobble {

namespace {

UrlOpener* shared = nullptr;

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab, so the game stays where it is.
EM_JS(void, QuobbleOpenTab, (const char* url), {
    const opened = window.open(UTF8ToString(url), '_blank', 'noopener');
    if (!opened) console.warn('Quobble: the browser blocked opening ' + UTF8ToString(url));
});

class BrowserUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { QuobbleOpenTab(url.c_str()); }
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
    std::vector<std::string> arguments = _command;
    arguments.push_back(url);
    std::string error;
    if (StartProcess(std::move(arguments), error)) return true;
    engine::LogError("Could not open " + url + ": the URL opener " + _command[0] + " could not be started (" + error +
                     ")");
    return false;
}

}  // namespace quobble
