#pragma once
#include "engine/render/Color.h"

namespace quobble::UiStyle {

// One palette for every pop-up and HUD element: deep navy for text and shade, warm white panels,
// a coral title band, green for the button that goes on, gold for coins.
inline const engine::Color Navy = engine::Color32(0x2B, 0x2D, 0x42);
inline const engine::Color Backdrop = engine::Color32(0x14, 0x18, 0x30, 0xA6);
inline const engine::Color Panel = engine::Color32(0xFF, 0xFB, 0xF3);
inline const engine::Color Shadow = engine::Color32(0x10, 0x12, 0x26, 0x70);
inline const engine::Color Title = engine::Color32(0xFF, 0x7A, 0x59);
inline const engine::Color TitleDark = engine::Color32(0xD9, 0x55, 0x3A);
inline const engine::Color Body = engine::Color32(0x4A, 0x4E, 0x69);
inline const engine::Color Confirm = engine::Color32(0x3D, 0xC4, 0x6B);
inline const engine::Color ConfirmDark = engine::Color32(0x27, 0x94, 0x4C);
inline const engine::Color Neutral = engine::Color32(0x8D, 0x99, 0xAE);
inline const engine::Color NeutralDark = engine::Color32(0x5E, 0x69, 0x80);
inline const engine::Color Gold = engine::Color32(0xFF, 0xC9, 0x3C);
inline const engine::Color HudPill = engine::Color32(0x2B, 0x2D, 0x42, 0xB8);
inline const engine::Color White = engine::Color32(0xFF, 0xFF, 0xFF);
inline const engine::Color Pressed = engine::Color32(0xC8, 0xC8, 0xD2);
inline const engine::Color LoadingTop = engine::Color32(0x3A, 0x86, 0xFF);
inline const engine::Color LoadingBottom = engine::Color32(0x26, 0x2A, 0x6E);

// Sizes in reference pixels of the 1080 x 1920 canvas.
inline constexpr float PanelRadius = 56;
inline constexpr float ButtonRadius = 44;
inline constexpr float TitleSize = 84;
inline constexpr float BodySize = 54;
inline constexpr float ButtonTextSize = 64;
inline constexpr float HudButton = 150;

}  // namespace quobble::UiStyle
