#include "common/BuildSettings.h"

// QUOBBLE_PACKAGE_ID, QUOBBLE_PRIVACY_URL and QUOBBLE_SUPPORT_EMAIL come from the build (src/CMakeLists.txt).

namespace quobble::BuildSettings {

std::string StoreUrl() { return std::string("market://details?id=") + QUOBBLE_PACKAGE_ID; }
std::string PrivacyPolicyUrl() { return QUOBBLE_PRIVACY_URL; }
std::string SupportEmail() { return QUOBBLE_SUPPORT_EMAIL; }

}  // namespace quobble::BuildSettings
