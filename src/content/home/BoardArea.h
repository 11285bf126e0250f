#pragma once

namespace engine::ui {
class RectTransform;
}

namespace quobble {

class Board;

// The board screen of the home scene, built into the scene being built:
// - the home camera (the scene's main camera: the home scene needs no other), orthographic, with
//   one world unit one reference pixel of a 1080 x 1920 screen;
// - a canvas drawn with that camera holding the board picture, the help image and the jigsaw
//   (piece templates with outline, pick-up shadow, idle clip, place effect and sounds), with the
//   "BoardOut" and "BoardIn" clips;
// - the board's header (the location name), Play, locked Play and Help under `screen`, the home
//   screen's full-screen rectangle on its overlay canvas.
//
// Layout in reference pixels of `screen` (1080 x 1920, origin bottom-left): the top 230 are left
// free for the top bar; the header sits below them, the board from y 760 to 1580, the earned
// pieces come to rest around y 520, and Play fills the bottom 300. Everything else is free.
Board& BuildBoardArea(engine::ui::RectTransform& screen);

}  // namespace quobble
