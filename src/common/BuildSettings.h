#pragma once
#include <string>

namespace quobble::BuildSettings {

// Addresses the game opens, set when the game is built (CMake cache variables QUOBBLE_PACKAGE_ID,
// QUOBBLE_PRIVACY_URL, QUOBBLE_SUPPORT_EMAIL).

// The game's store page: "market://details?id=" and the application's package id.
std::string StoreUrl();
// The privacy policy page; its path is "/Privacy-Policy/".
std::string PrivacyPolicyUrl();
// The studio's support mail address.
std::string SupportEmail();

}  // namespace quobble::BuildSettings
