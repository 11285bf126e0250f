#include "puzzle/PieceGenerator.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "puzzle/JigsawShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "persistence/Storage.h"
#include "puzzle/DraggablePiece.h"
#include "puzzle/JigsawShader.h"
#include "puzzle/TrayLayout.h"

namespace quobble {
namespace {

// A piece swaying a few degrees while it idles takes a little more room than when still.
constexpr float IdleSwayGrowth = 1.08f;
// An empty cell's outline lies this far behind the pieces (local depth; the camera looks along +z).
constexpr float SlotDepth = 0.1f;

}  // namespace

void PieceGenerator::SetupBoard(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::LogError(fmt::format("SetupBoard: a board of {} x {} cells cannot be built", width, height));
        return;
    }
    boardWidth = width;
    boardHeight = height;
    Initialize();
}

void PieceGenerator::Initialize() {
    // A camera canvas is put in front of its camera when it is drawn; the pieces' flights are set
    // in world space before the first frame is, so place it now.
    if (auto* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>()) canvas->rootCanvas()->UpdateLayout();
    if (auto* parent = piecesParent.Get())
        for (engine::Transform* child : parent->transform().children()) engine::Destroy(child->gameObject());
    UpdatePieces();
    // The area the layout gave, taken once: the fit below shrinks the own rectangle to the board,
    // and measuring it again would make every later board smaller.
    if (!hasMaxSize) {
        if (auto* own = GetComponent<engine::ui::RectTransform>()) puzzleMaxSize = own->size();
        hasMaxSize = true;
    }
    SetConnectors();
    // Fitted before the pieces come, so the world points of their fly-in stay where they are put.
    Fit();
    slots.clear();
    for (int x = 0; x < boardWidth; ++x)
        for (int y = 0; y < boardHeight; ++y)
            if (std::find(placedPieces->begin(), placedPieces->end(), PuzzlePieceIndex(x, y)) == placedPieces->end())
                CreateSlot({x, y});
    for (PuzzlePieceIndex piece : *placedPieces) CreatePuzzlePiece(piece, true, pieceTemplate);
    const int trayCount = static_cast<int>(unplacedPieces->size());
    int traySlot = 0;
    for (PuzzlePieceIndex piece : *unplacedPieces) {
        ++pieceNumber;
        unplacedDraggablePieces.emplace_back(CreatePuzzlePiece(piece, false, pieceTemplate, traySlot++, trayCount));
    }
}

void PieceGenerator::Fit() {
    const float w = static_cast<float>(boardWidth), h = static_cast<float>(boardHeight);
    const glm::vec2 max = puzzleMaxSize;
    const float s = max.y > 0.0f && w / h < max.x / max.y ? max.y / h : max.x / w;
    if (auto* image = helpImage.Get()) image->SetSizeDelta({s * w, s * h});
    if (auto* own = GetComponent<engine::ui::RectTransform>()) own->SetSizeDelta({s * w + 10.0f, s * h + 10.0f});
    if (auto* parent = piecesParent.Get()) {
        engine::Transform& t = parent->transform();
        t.SetLocalScale({s, s, 1.0f});
        t.SetLocalPosition({0.0f, 0.0f, t.localPosition().z});
    }
}

PieceGenerator::Connectors PieceGenerator::CellConnectors(int x, int y) {
    // The same seed per cell at every build: a board's connectors never change.
    engine::RandomGenerator random(static_cast<uint32_t>(x + 1000 * y));
    Connectors c;
    c.right = random.Range(0, 2) == 0;
    c.top = random.Range(0, 2) == 0;
    return c;
}

void PieceGenerator::SetConnectors() {
    const std::size_t cells = static_cast<std::size_t>(boardWidth) * boardHeight;
    rightConnector.assign(cells, false);
    topConnector.assign(cells, false);
    for (int x = 0; x < boardWidth; ++x)
        for (int y = 0; y < boardHeight; ++y) {
            const Connectors c = CellConnectors(x, y);
            rightConnector[Cell(x, y)] = c.right;
            topConnector[Cell(x, y)] = c.top;
        }
}

glm::vec4 PieceGenerator::EdgeCodes(int width, int height, PuzzlePieceIndex pieceIndex) {
    const int x = pieceIndex.X(), y = pieceIndex.Y();
    const float left = x == 0 ? 2.0f : CellConnectors(x - 1, y).right ? 1.0f : 0.0f;
    const float right = x == width - 1 ? 2.0f : CellConnectors(x, y).right ? 0.0f : 1.0f;
    const float top = y == height - 1 ? 2.0f : CellConnectors(x, y).top ? 0.0f : 1.0f;
    const float bottom = y == 0 ? 2.0f : CellConnectors(x, y - 1).top ? 1.0f : 0.0f;
    return {left, right, top, bottom};
}

glm::vec4 PieceGenerator::PictureWindow(int width, int height, PuzzlePieceIndex pieceIndex) {
    const float w = 1.0f / static_cast<float>(width), h = 1.0f / static_cast<float>(height);
    const float x = static_cast<float>(pieceIndex.X()), y = static_cast<float>(pieceIndex.Y());
    return {w * (x - 1), h * (y - 1), w * (x + 2), h * (y + 2)};
}

glm::vec2 PieceGenerator::TargetOf(PuzzlePieceIndex pieceIndex) const {
    return {static_cast<float>(pieceIndex.X()) + (1.0f - static_cast<float>(boardWidth)) / 2.0f,
            static_cast<float>(pieceIndex.Y()) + (1.0f - static_cast<float>(boardHeight)) / 2.0f};
}

engine::Mesh* PieceGenerator::ShapeSquare(engine::GameObject& object, PuzzlePieceIndex pieceIndex) const {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertices.size() != 4) {
        engine::LogError("CreatePuzzlePiece: the template needs a four-vertex square mesh");
        return nullptr;
    }
    // The first set maps the square onto the 3 x 3 cells around the piece in the picture; the
    // template's own coordinates become the second set, the position inside the square. The quad
    // is cut down to what a look of the piece can draw (its cell and the tabs' reach), as the
    // shader works on every pixel it covers.
    engine::Mesh& mesh = *filter->mesh();
    const std::vector<glm::vec2> square = mesh.uv;
    const glm::vec4 window = PictureWindow(boardWidth, boardHeight, pieceIndex);
    const float lo = (1.0f - JigsawShader::Reach) / 3.0f, hi = (2.0f + JigsawShader::Reach) / 3.0f;
    mesh.uv.clear();
    mesh.uv2.clear();
    for (size_t i = 0; i < square.size(); ++i) {
        const glm::vec2 t = glm::vec2(lo) + square[i] * (hi - lo);
        mesh.vertices[i] = {t - 0.5f, mesh.vertices[i].z};
        mesh.uv2.push_back(t);
        mesh.uv.push_back(glm::mix(glm::vec2(window.x, window.y), glm::vec2(window.z, window.w), t));
    }
    const glm::vec4 codes = EdgeCodes(pieceIndex);
    mesh.colors.assign(4, engine::Color(codes.x, codes.y, codes.z, codes.w));
    return &mesh;
}

DraggablePiece* PieceGenerator::CreatePuzzlePiece(PuzzlePieceIndex pieceIndex, bool isPlaced,
                                                  const engine::Template* source, int traySlot, int trayCount) {
    const int x = pieceIndex.X(), y = pieceIndex.Y();
    if (x < 0 || x >= boardWidth || y < 0 || y >= boardHeight) {
        engine::LogError(fmt::format("CreatePuzzlePiece: {} is not a cell of this {} x {} board", pieceIndex.ToString(),
                                     boardWidth, boardHeight));
        return nullptr;
    }
    engine::ui::RectTransform* parent = piecesParent.Get();
    if (!source || !parent) {
        engine::LogError("CreatePuzzlePiece: the piece template or the pieces' parent is missing");
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*source, &parent->transform());
    auto* piece = object.GetComponent<DraggablePiece>();
    if (!piece) engine::LogError("CreatePuzzlePiece: the piece template needs a DraggablePiece");
    if (!piece || !ShapeSquare(object, pieceIndex)) {
        engine::Destroy(object);
        return nullptr;
    }
    const glm::vec2 target = TargetOf(pieceIndex);
    object.transform().SetLocalPosition({target, 0.0f});
    object.transform().SetLocalScale({3.0f, 3.0f, 3.0f});

    TraySlot tray;
    if (!isPlaced) {
        // A whole piece, tabs and idle sway included, at board size, in world units.
        const engine::Transform& cells = parent->transform();
        const float cell = glm::length(cells.TransformPoint({1, 0, 0}) - cells.TransformPoint({0, 0, 0}));
        const float span = cell * (1.0f + 2.0f * JigsawShader::OutlineReach()) * IdleSwayGrowth;
        const TrayLayout layout = TrayLayout::Of(trayCount, piece->initialPositionLimits, span);
        if (traySlot >= 0 && traySlot < static_cast<int>(layout.points.size()))
            tray = {layout.points[static_cast<std::size_t>(traySlot)], layout.scale};
    }
    // Construct hands this mesh to the outline and shadow children too.
    piece->Construct(isPlaced, target, SnapDistance, pieceNumber, pieceIndex, [this] { UpdatePieces(); }, tray);
    return piece;
}

void PieceGenerator::CreateSlot(PuzzlePieceIndex pieceIndex) {
    engine::ui::RectTransform* parent = piecesParent.Get();
    if (!slotTemplate || !parent) return;
    engine::GameObject& object = engine::Instantiate(*slotTemplate, &parent->transform());
    const engine::Mesh* mesh = ShapeSquare(object, pieceIndex);
    if (!mesh) {
        engine::Destroy(object);
        return;
    }
    const engine::MeshPtr shared = object.GetComponent<engine::MeshFilter>()->sharedMesh();
    for (engine::MeshFilter* filter : object.GetComponentsInChildren<engine::MeshFilter>(true)) filter->SetSharedMesh(shared);
    // Behind the pieces, which hide it once one is placed there.
    object.transform().SetLocalPosition({TargetOf(pieceIndex), SlotDepth});
    object.transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    slots.push_back({pieceIndex, &object});
}

void PieceGenerator::HidePlacedSlots() {
    if (!placedPieces) return;
    for (Slot& slot : slots)
        if (engine::GameObject* object = slot.object.Get())
            if (std::find(placedPieces->begin(), placedPieces->end(), slot.cell) != placedPieces->end()) object->SetActive(false);
}

std::vector<PuzzlePieceIndex> PieceGenerator::ShownSlots() const {
    std::vector<PuzzlePieceIndex> shown;
    for (const Slot& slot : slots)
        if (const engine::GameObject* object = slot.object.Get(); object && object->activeSelf() && !object->isDestroyed())
            shown.push_back(slot.cell);
    return shown;
}

void PieceGenerator::UpdatePieces() {
    BoardsStorage& boards = Game::Storage().BoardsStorage;
    placedPieces = &boards.PlacedPieces();
    unplacedPieces = &boards.UnplacedPieces();
    HidePlacedSlots();
    if (static_cast<int64_t>(placedPieces->size()) >= static_cast<int64_t>(boardWidth) * boardHeight) boards.NextBoard();
    OnUpdatePlacedPieces.Raise();
}

bool PieceGenerator::HasUnplacedPiecesLeft() const {
    return !Game::Storage().BoardsStorage.UnplacedPieces().empty();
}

bool PieceGenerator::RequestHelp() {
    for (std::size_t i = 0; i < unplacedDraggablePieces.size(); ++i) {
        DraggablePiece* piece = unplacedDraggablePieces[i].Get();
        if (!piece || piece->HasHelperPiece()) continue;
        DraggablePiece* hint = CreatePuzzlePiece(piece->PieceIndex(), true, pieceTemplateHelp);
        piece->SetHelperPiece(hint);
        return i + 1 < unplacedDraggablePieces.size();
    }
    return true;
}

}  // namespace quobble
