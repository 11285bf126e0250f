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
// free for the top bar; the header (the location name) spans y 1560 to 1680, the board area
// 740 to 1540, the earned pieces rest in a tray around y 470, and Play spans 65 to 235. The
// overlay draws over the board, so it must keep opaque graphics and pointer targets off the
// board and the tray.
Board& BuildBoardArea(engine::ui::RectTransform& screen);

}  // namespace quobble
