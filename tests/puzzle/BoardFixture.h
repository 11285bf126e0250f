#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/home/BoardArea.h"
#include "core/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "persistence/Storage.h"
#include "puzzle/Board.h"
#include "puzzle/DraggablePiece.h"
#include "puzzle/PieceGenerator.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/RatePopup.h"
#include "ui/UiManager.h"

namespace puzzle_test {

// The home scene's board area on the shipped piece templates, with a UI root that holds a rate
// pop-up, over a definition made in code and a fresh data folder.
class BoardFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Input::Reset();
        engine::InputSystem::Instance();
        // Frames are drawn as in the game (which also lays the canvases out), with no GPU unless a
        // test opened a window.
        if (!engine::RenderSystem::Instance()) {
            renderer_ = engine::RenderSystem::CreateNull();
            renderer_->Install();
        }
    }
    void TearDown() override {
        // The scene goes before the hub it reads.
        engine::Engine::Instance().Reset();
        engine::Input::Reset();
        renderer_.reset();
        GameFixture::TearDown();
    }

    // Boards of these sizes, each with a location named "BOARD <i>".
    void UseBoards(std::vector<std::pair<int, int>> boards) {
        testing_support::DefinitionOptions options;
        options.boards = std::move(boards);
        UseDefinition(options);
        for (std::size_t i = 0; i < definition_->ArtData.Locations.size(); ++i)
            definition_->ArtData.Locations[i].LocationName = "BOARD " + std::to_string(i);
    }

    quobble::BoardsStorage& Boards() { return quobble::Game::Storage().BoardsStorage; }

    // Earns `earned` pieces of the current board and places the first `placed` of them.
    void Progress(int earned, int placed) {
        const auto& board = definition_->BoardsData.dataArray[Boards().CurrentBoard()];
        Boards().GivePuzzlePieceRewards(earned, board.boardwidth, board.boardheight, board.piecesorder);
        for (int i = 0; i < placed; ++i) Boards().PlacePiece(Boards().UnplacedPieces().front());
    }

    // Builds the scene and runs its first frame (the board's start-up); `beforeStart` sees the
    // built scene first.
    void Open(const std::function<void()>& beforeStart = {}) {
        engine::SceneManager::Register(0, "Home", [this](engine::Scene&) {
            engine::GameObject& uiRoot = engine::GameObject::Create("HomeUi");
            uiRoot.AddComponent<engine::ui::RectTransform>();
            uiRoot.AddComponent<engine::ui::Canvas>();
            auto& ui = uiRoot.AddComponent<quobble::UiManager>();
            auto& screen = engine::ui::RectTransform::Create("Screen", &uiRoot.transform());
            screen.Stretch();
            auto& rateRoot = engine::ui::RectTransform::Create("RatePopup", &uiRoot.transform()).gameObject();
            rate_ = &rateRoot.AddComponent<quobble::RatePopup>();
            rateRoot.AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
            ui.popups.elements.emplace_back(rate_);
            board_ = &quobble::BuildBoardArea(screen);
        });
        h_.LoadScene(0);
        if (beforeStart) beforeStart();
        h_.Frame();
    }

    quobble::PieceGenerator& Generator() { return *board_->pieceGenerator; }

    // The live pieces under the pieces' parent, in creation order.
    std::vector<quobble::DraggablePiece*> Pieces() {
        std::vector<quobble::DraggablePiece*> pieces;
        for (engine::Transform* child : Generator().piecesParent->transform().children())
            if (!child->gameObject().isDestroyed())
                if (auto* piece = child->gameObject().GetComponent<quobble::DraggablePiece>()) pieces.push_back(piece);
        return pieces;
    }
    quobble::DraggablePiece* PieceAt(quobble::PuzzlePieceIndex cell, bool placed) {
        for (quobble::DraggablePiece* piece : Pieces())
            if (piece->PieceIndex() == cell && piece->IsPlaced() == placed) return piece;
        return nullptr;
    }

    bool RateOpened() const { return rate_->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts; }

    // Drags with the mouse from the piece to where it would lie `miss` cells off its own cell. The
    // piece is lifted over the others in the tray first, so the press finds it.
    void DragToCell(quobble::DraggablePiece& piece, glm::vec2 miss = {0, 0}) {
        const engine::Camera& camera = *engine::Camera::main();
        const glm::vec3 resting = piece.transform().position();
        piece.transform().SetPosition({resting.x, resting.y, resting.z - 0.1f});
        engine::Transform& parent = *piece.transform().parent();
        const glm::vec3 cell = parent.TransformPoint({piece.TargetPosition() + miss, 0.0f});
        const glm::vec3 pointer = cell - glm::vec3(quobble::DraggablePiece::draggingOffset, 0.0f);
        const glm::vec2 from(camera.WorldToScreenPoint(piece.transform().position()));
        const glm::vec2 to(camera.WorldToScreenPoint(pointer));
        using Phase = engine::PointerEvent::Phase;
        for (auto [phase, at] : {std::pair{Phase::Down, from}, {Phase::Move, (from + to) * 0.5f}, {Phase::Move, to}, {Phase::Up, to}}) {
            engine::Input::InjectPointer({0, phase, at, {0, 0}});
            h_.Frame();
        }
    }

    testing_support::Harness h_;
    std::unique_ptr<engine::RenderSystem> renderer_;
    quobble::Board* board_ = nullptr;
    quobble::RatePopup* rate_ = nullptr;
};

}  // namespace puzzle_test
