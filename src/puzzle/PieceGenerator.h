#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "common/EventChannel.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "persistence/PuzzlePieceIndex.h"
#include "persistence/RecordCodec.h"  // PieceList

namespace engine {
struct Mesh;
}
namespace engine::ui {
class RectTransform;
}

namespace quobble {

class DraggablePiece;

// Builds the visible jigsaw of the current board: a piece in its cell for every placed piece and a
// draggable piece for every earned one. Every piece is the template's flat square, three cells
// wide, showing the 3 x 3 cells around its own cell; the jigsaw material cuts the outline from the
// four edge codes written into the vertex colour (left, right, top, bottom: 2 a straight border,
// 0 and 1 the two connector kinds, opposite on the two sides of an edge). The connectors are
// derived from per-cell seeds, so a piece placed today fits the ones placed later.
//
// The component sits on a rectangle of the board screen; the pieces' parent is scaled so that one
// of its units is one cell, with the board centred on it.
class PieceGenerator : public engine::Component {
public:
    static constexpr float SnapDistance = 0.5f;  // cells

    const engine::Template* pieceTemplate = nullptr;
    const engine::Template* pieceTemplateHelp = nullptr;
    // The outline an empty cell shows, so that an empty cell and a placed piece can be told apart
    // on any picture: the square mesh on the root and on every child, drawn behind the pieces.
    const engine::Template* slotTemplate = nullptr;
    engine::Ref<engine::ui::RectTransform> helpImage;     // sized to cover the board exactly
    engine::Ref<engine::ui::RectTransform> piecesParent;  // holds every piece object

    // Raised after every refresh of the progress lists (the board screen listens).
    EventChannel<> OnUpdatePlacedPieces;

    // Stores the board size and rebuilds every piece.
    void SetupBoard(int width, int height);
    void Initialize();
    // Refreshes the progress lists, moves to the next board when this one is full, and notifies.
    // Every piece gets it as its placement callback.
    void UpdatePieces();
    bool HasUnplacedPiecesLeft() const;
    // Shows a hint in the cell of the first unplaced piece without one. False once the last piece
    // created as unplaced has its hint, so the help button can stop offering more.
    bool RequestHelp();

    int BoardWidth() const { return boardWidth; }
    // The empty cells' outlines that show (one per cell without a placed piece).
    std::vector<PuzzlePieceIndex> ShownSlots() const;
    int BoardHeight() const { return boardHeight; }
    // Pieces created as unplaced, in creation order; placed ones stay listed, destroyed ones test false.
    const std::vector<engine::Ref<DraggablePiece>>& UnplacedDraggablePieces() const { return unplacedDraggablePieces; }
    // The connector of the edge between (x, y) and (x + 1, y), and between (x, y) and (x, y + 1).
    bool RightConnector(int x, int y) const { return rightConnector[Cell(x, y)]; }
    bool TopConnector(int x, int y) const { return topConnector[Cell(x, y)]; }
    // The edge codes of a cell as the pieces' vertex colour carries them: left, right, top, bottom.
    glm::vec4 EdgeCodes(PuzzlePieceIndex pieceIndex) const { return EdgeCodes(boardWidth, boardHeight, pieceIndex); }

    // The same for any board, with no generator: a board's connectors depend on its size alone.
    static glm::vec4 EdgeCodes(int width, int height, PuzzlePieceIndex pieceIndex);
    // The picture coordinates a piece's square shows (min x, min y, max x, max y): the 3 x 3 cells
    // around the piece's own.
    static glm::vec4 PictureWindow(int width, int height, PuzzlePieceIndex pieceIndex);

private:
    struct Connectors {
        bool right = false;
        bool top = false;
    };
    // The connectors of the edges to the right of and above a cell, from the cell's own seed.
    static Connectors CellConnectors(int x, int y);
    void SetConnectors();
    // An unplaced piece takes slot `traySlot` of a tray laid out for `trayCount` pieces.
    DraggablePiece* CreatePuzzlePiece(PuzzlePieceIndex pieceIndex, bool isPlaced, const engine::Template* source,
                                      int traySlot = 0, int trayCount = 1);
    void Fit();
    // Gives the object's square mesh the picture window, the square's own coordinates and the edge
    // codes of this cell; nullptr (logged) when the object has no four-vertex square.
    engine::Mesh* ShapeSquare(engine::GameObject& object, PuzzlePieceIndex pieceIndex) const;
    void CreateSlot(PuzzlePieceIndex pieceIndex);
    void HidePlacedSlots();
    glm::vec2 TargetOf(PuzzlePieceIndex pieceIndex) const;
    std::size_t Cell(int x, int y) const { return static_cast<std::size_t>(x) * boardHeight + y; }

    int boardWidth = 8;
    int boardHeight = 4;
    const PieceList* placedPieces = nullptr;
    const PieceList* unplacedPieces = nullptr;
    std::vector<engine::Ref<DraggablePiece>> unplacedDraggablePieces;
    struct Slot {
        PuzzlePieceIndex cell;
        engine::Ref<engine::GameObject> object;
    };
    std::vector<Slot> slots;
    int pieceNumber = 0;
    std::vector<bool> rightConnector;
    std::vector<bool> topConnector;
    glm::vec2 puzzleMaxSize{0.0f};
    bool hasMaxSize = false;
};

}  // namespace quobble
