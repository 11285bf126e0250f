#pragma once
// The autoplay bot drives the home screen and the pop-ups as well as the play field, so it lives
// with the content, above every game folder.
#include "content/bot/AutoplayBot.h"
