#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/DefinitionLoader.h"

namespace quobble {
namespace {

// The content the game ships must pass the same checks the game runs at start-up, with every
// picture decoded as the content checker does.
TEST(ShippedContentTest, PassesTheContentChecks) {
    GameDefinition definition;
    std::vector<Notification> notifications;
    EXPECT_THAT(LoadGameDefinition(QUOBBLE_ASSETS_DIR "/data", definition, PictureCheck::Decode), testing::IsEmpty());
    EXPECT_THAT(LoadNotifications(QUOBBLE_ASSETS_DIR "/data", notifications), testing::IsEmpty());
}

}  // namespace
}  // namespace quobble
