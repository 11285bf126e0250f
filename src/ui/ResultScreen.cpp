/*
 * Turns the level result into an end screen. Start records how many pieces were unplaced, and
 * ShowResult takes what was added since as the earnings. A win may first wait in OpenAfterTheGoal;
 * both outcomes then pass through Reveal, which fills the widgets, opens the pop-up and starts the
 * coin count-up. Setup has to come before Process, which counts towards the reward that Setup
 * stores.
 */
#include "ui/ResultScreen.h"

#include <algorithm>
#include <string>

#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeStarsUI.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "puzzle/JigsawPieceImage.h"
#include "ui/LoadingScreen.h"
#include "ui/SoundsController.h"

namespace quobble {
namespace {

constexpr float MaxStarWait = 3.0f;  // a star flies 1.5 s

bool StarInFlight() {
    const auto rows = engine::FindObjectsOfType<ChallengeStarsUI>();
    return std::any_of(rows.begin(), rows.end(), [](const ChallengeStarsUI* row) { return row->StarInFlight(); });
}

}  // namespace

void ResultScreen::Start() {
    GameModeBase::OnLevelResult.Add(this, &ResultScreen::ShowResult);
    if (!soundsController) soundsController = engine::FindObjectOfType<SoundsController>();
    _startingCoins = 0;
    // The baseline for the earnings: with 3 unplaced pieces here and 5 at the result, entries 3
    // and 4 are the ones this level paid.
    _unplacedAtStart = Game::Storage().BoardsStorage.UnplacedPieces().size();
    if (auto* text = DescriptionText.Get()) text->SetText("0");
    if (auto* retry = RetryButton.Get()) retry->onClick.AddListener([this] { OnClickRetry(); }, this);
}

void ResultScreen::ShowResult(bool win) {
    _result = win;
    // The level has paid by now (its own result listener comes first).
    const auto& unplaced = Game::Storage().BoardsStorage.UnplacedPieces();
    // The minimum keeps the start within the list if it has become shorter than the baseline; the
    // earned list is then empty instead of the iterator running past the end.
    _earnedPieces.assign(unplaced.begin() + static_cast<std::ptrdiff_t>(std::min(_unplacedAtStart, unplaced.size())),
                         unplaced.end());
    // A loss, or a win with no delay and no star in flight, opens the pop-up within this call.
    if (win && (winOpenDelay > 0.0f || StarInFlight()))
        StartRoutine(OpenAfterTheGoal());
    else
        Reveal();
}

engine::Routine ResultScreen::OpenAfterTheGoal() {
    co_await engine::Wait(winOpenDelay);
    if (StarInFlight()) {
        // The wait ends at MaxStarWait even if a star never reports landing, so the result cannot
        // be held back for good. The flight is looked up again each frame.
        for (float waited = 0.0f; StarInFlight() && waited < MaxStarWait; waited += engine::Time::deltaTime)
            co_await engine::NextFrame();
        co_await engine::Wait(ChallengeStarsUI::LandedShowTime);
    }
    Reveal();
}

void ResultScreen::Reveal() {
    Setup();
    Open();
    StartRoutine(Process());
}

void ResultScreen::Setup() {
    if (auto* title = TitleText.Get()) title->SetText(_result ? "YOU WIN" : "YOU LOSE");
    if (auto* retry = RetryButton.Get()) retry->gameObject().SetActive(!_result);
    ShowPieces();
    SetReward();
}

void ResultScreen::ShowPieces() {
    const std::vector<PuzzlePieceIndex> none;
    // A loss shows no pieces even if some were earned; the empty local list stands in, so the loop
    // below hides the slots.
    const std::vector<PuzzlePieceIndex>& pieces = _result ? _earnedPieces : none;
    // The pieces are the current board's: a won level pays for the board being filled.
    const BoardsData* board = pieces.empty() ? nullptr : Game::CurrentBoardData();
    const LocationArtData* art = nullptr;
    if (board) {
        const auto& locations = Game::GameDefinition().ArtData.Locations;
        const int boardIndex = Game::CurrentBoardIndex();
        // A board without an entry in the art list keeps art null; its pieces are then set with no
        // texture and a zero offset.
        if (boardIndex < static_cast<int>(locations.size())) art = &locations[static_cast<std::size_t>(boardIndex)];
    }
    const engine::TexturePtr texture = art && !art->Texture.empty() ? engine::Texture::Load(art->Texture) : nullptr;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < pieceImages.size(); ++i) {
        JigsawPieceImage* image = pieceImages[i].Get();
        if (!image) continue;
        // Pieces beyond the number of slots are not shown. An unset slot still uses up its index,
        // so the piece at that position is skipped and not moved to the next slot.
        const bool show = board && i < pieces.size();
        if (show) {
            image->SetPiece(texture, art ? art->BoardTextureOffset : glm::vec2(0.0f), board->boardwidth,
                            board->boardheight, pieces[i]);
            ++shown;
        }
        image->gameObject().SetActive(show);
    }
    if (auto* row = piecesRow.Get()) row->SetActive(shown > 0);
}

void ResultScreen::SetReward() { _finalReward = Game::Storage().InventoryStorage.Coins().UnclaimedValue(); }

void ResultScreen::OnClick() {
    if (LoadingScreen* loading = LoadingScreen::instance.Get())
        loading->LoadScene(HomeSceneIndex);
    else
        engine::LogError("Could not change scene: there is no LoadingScreen");
    Close();
}

void ResultScreen::OnClickRetry() {
    if (LoadingScreen* loading = LoadingScreen::instance.Get())
        loading->ReloadLevel();
    else
        engine::LogError("Could not play the level again: there is no LoadingScreen");
    Close();
}

// After a second's pause t grows by 2 per second, so the count lasts about half a second. With a
// reward of 40, t = 0.5 shows 20; a last step to t = 1.03 is capped at 1 and shows exactly 40.
engine::Routine ResultScreen::Process() {
    co_await engine::Wait(1.0f);
    float t = 0.0f;
    PlayCoinSound(true);
    while (t < 1.0f) {
        t += 2.0f * engine::Time::deltaTime;
        const float shown = static_cast<float>(_startingCoins) +
                            static_cast<float>(_finalReward - _startingCoins) * std::min(t, 1.0f);
        if (auto* text = DescriptionText.Get()) text->SetText(std::to_string(static_cast<int>(shown)));
        co_await engine::NextFrame();
    }
    // A later count would start from the sum already shown.
    _startingCoins = _finalReward;
    PlayCoinSound(false);
}

void ResultScreen::PlayCoinSound(bool play) {
    if (auto* sounds = soundsController.Get()) sounds->PlaySound(SoundName::coin, play);
}

}  // namespace quobble
