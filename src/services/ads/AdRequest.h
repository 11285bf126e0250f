#pragma once
#include <map>
#include <string>

namespace quobble {

// What an ad request asks of the network: the extra parameters it carries ("npa" = "1" asks for
// non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;

    // The extra's value, or an empty text when the request does not carry it.
    std::string Extra(const std::string& key) const {
        const auto it = extras.find(key);
        return it == extras.end() ? std::string() : it->second;
    }
};

}  // namespace quobble
