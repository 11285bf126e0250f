#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "core/EnumNames.h"

namespace quobble {

// The notification service's small-icon choices.
enum class NotificationIcon : int { Bell = 0, Clock = 1, Event = 2, Heart = 3, Message = 4, Star = 5, Custom = 6 };

inline constexpr EnumNames<NotificationIcon, 7> kNotificationIconNames{{{
    {NotificationIcon::Bell, "Bell"},
    {NotificationIcon::Clock, "Clock"},
    {NotificationIcon::Event, "Event"},
    {NotificationIcon::Heart, "Heart"},
    {NotificationIcon::Message, "Message"},
    {NotificationIcon::Star, "Star"},
    {NotificationIcon::Custom, "Custom"},
}}};

// One predefined local notification.
struct Notification {
    std::string title = "Quobble VI";
    std::string description;  // the text, also its ticker
    int timeInSeconds = 0;    // delay from scheduling to delivery
    std::string artworkName;  // carried, not read
    NotificationIcon smallIcon = NotificationIcon::Bell;
    glm::vec4 smallIconColor{1.0f};
    bool sound = false;
    bool vibrate = false;
    bool led = false;
};

}  // namespace quobble
