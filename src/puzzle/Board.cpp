/*
 * Keeps the jigsaw screen in step with the saved progress. The generator's placed-pieces event
 * leads to UpdateState, which sets Play and Help and compares boardIndex with the stored board; a
 * difference starts ChangingBoard, which swaps picture and jigsaw between two clips.
 * SetupGenerator and UpdateBoardImage both read boardIndex, so it has to be set before either
 * runs, as Start and UpdateState do. Help takes a separate path: the click asks for a rewarded
 * video, and its callback asks the generator for a hint.
 */
#include "puzzle/Board.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "puzzle/PieceGenerator.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/RatePopup.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// Gives 0 for a missing animation or clip, so ChangingBoard still moves on to its next step when
// the board has no such clip.
float ClipLength(const engine::Animation* animation, const char* clip) {
    const engine::AnimationClip* found = animation ? animation->GetClip(clip) : nullptr;
    return found ? found->length() : 0.0f;
}

}  // namespace

void Board::Awake() {
    if (auto* generator = pieceGenerator.Get()) generator->OnUpdatePlacedPieces.Add(this, &Board::UpdateState);
}

// Removes the same object and method pair that Awake added, so the generator cannot call into a
// destroyed board. The generator may already be gone, hence the null check.
void Board::OnDestroy() {
    if (auto* generator = pieceGenerator.Get()) generator->OnUpdatePlacedPieces.Remove(this, &Board::UpdateState);
}

void Board::Start() {
    const std::string level = "Level " + std::to_string(Game::Storage().ProgressStorage.CurrentLevel());
    for (engine::ui::Button* button : {playButton.Get(), playButtonLocked.Get()})
        if (button)
            if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true)) text->SetText(level);
    if (auto* help = helpButton.Get()) help->onClick.AddListener([this] { OnClickHelpButton(); }, this);
    if (auto* play = playButton.Get()) play->onClick.AddListener([] { Game::LoadCurrentLevel(); }, this);
    // Taken from storage before UpdateState runs, so the comparison there finds no difference and
    // opening the screen does not start a board change.
    boardIndex = Game::Storage().BoardsStorage.CurrentBoard();
    SetupGenerator();
    UpdateBoardImage();
    UpdateState();
    // Cleared only after the first UpdateState, which may unlock Play and must do so without the
    // sound.
    isInitialCall = false;
}

void Board::SetupGenerator() {
    PieceGenerator* generator = pieceGenerator.Get();
    const auto& boards = Game::GameDefinition().BoardsData.dataArray;
    // With 5 boards in the table, indexes 0 to 4 pass; 5 or a negative one is logged and the
    // generator keeps what it has.
    if (!generator || boardIndex < 0 || boardIndex >= static_cast<int>(boards.size())) {
        engine::LogError(fmt::format("Board: cannot build board {} (no generator, or not in the board table)", boardIndex));
        return;
    }
    generator->SetupBoard(boards[boardIndex].boardwidth, boards[boardIndex].boardheight);
}

void Board::UpdateBoardImage() {
    const auto& locations = Game::GameDefinition().ArtData.Locations;
    if (boardIndex < 0 || boardIndex >= static_cast<int>(locations.size())) {
        engine::LogError(fmt::format("UpdateBoardImage: there is no location for board {}", boardIndex));
        return;
    }
    const LocationArtData& location = locations[boardIndex];
    if (auto* text = header.Get()) text->SetText(location.LocationName);
    const std::string picture = Game::GameDefinition().ArtData.PicturePath(location.Texture);
    // An empty path gives a null texture, which is still assigned below, so the previous board's
    // picture does not stay under the new name.
    const engine::TexturePtr texture = picture.empty() ? nullptr : engine::Texture::Load(picture);
    if (auto* image = backgroundImage.Get()) {
        image->texture = texture;
        image->uvRect = {location.BoardTextureOffset.x, location.BoardTextureOffset.y, 1.0f, 0.5f};
    }
    // The pieces take the same texture and offset as the background, so a placed piece continues
    // the picture around it. Empty entries in the set are skipped.
    for (const engine::MaterialPtr& material : piecesMaterialSet) {
        if (!material) continue;
        material->mainTexture = texture;
        material->mainTextureOffset = location.BoardTextureOffset;
    }
}

void Board::UpdateState() {
    PieceGenerator* generator = pieceGenerator.Get();
    // Without a generator nothing counts as left, so Play is unlocked and Help hidden.
    const bool left = generator && generator->HasUnplacedPiecesLeft();
    ChangePlayButtonState(!left);
    if (auto* help = helpButton.Get()) help->gameObject().SetActive(left && helpOffered);
    const int current = Game::Storage().BoardsStorage.CurrentBoard();
    if (boardIndex != current) {
        // Stored before the routine starts: the routine reads the new index, and another refresh
        // during the change finds the two equal and does not start a second one.
        boardIndex = current;
        StartRoutine(ChangingBoard());
    }
}

void Board::ChangePlayButtonState(bool clickable) {
    if (auto* locked = playButtonLocked.Get()) locked->gameObject().SetActive(!clickable);
    if (auto* play = playButton.Get()) play->gameObject().SetActive(clickable);
    engine::AudioSource* sound = unlockSound.Get();
    // Refreshes can repeat while Play is already unlocked; a sound still running is left to finish
    // instead of being restarted.
    if (!isInitialCall && clickable && sound && !sound->isPlaying()) sound->Play();
}

engine::Routine Board::ChangingBoard() {
    // UpdateState has just unlocked Play if the last piece went in, so it is locked again for the
    // length of the change.
    ChangePlayButtonState(false);
    // The next picture decodes on the background thread while the old board celebrates and leaves.
    const auto& locations = Game::GameDefinition().ArtData.Locations;
    // An index outside the table only skips the prefetch here; UpdateBoardImage logs it later in
    // the routine.
    if (boardIndex >= 0 && boardIndex < static_cast<int>(locations.size())) {
        const std::string picture = Game::GameDefinition().ArtData.PicturePath(locations[boardIndex].Texture);
        if (!picture.empty()) engine::Texture::Prefetch(picture);
    }
    // A time of zero skips the celebration altogether, sound and effect included, and goes
    // straight to the out clip.
    if (celebrationTime > 0.0f) {
        Celebrate();
        co_await engine::Wait(celebrationTime);
    }
    if (auto* animation = changeBoardAnimation.Get()) animation->Play(BoardOutClip);
    // The wait lasts as long as the clip, so the old picture and pieces are replaced only once
    // BoardOut has played through.
    co_await engine::Wait(ClipLength(changeBoardAnimation.Get(), BoardOutClip));
    UpdateBoardImage();
    SetupGenerator();
    if (auto* animation = changeBoardAnimation.Get()) animation->Play(BoardInClip);
    co_await engine::Wait(ClipLength(changeBoardAnimation.Get(), BoardInClip));
    ChangePlayButtonState(true);
    if (UiManager* ui = Game::Ui()) ui->Popups().Open<RatePopup>();
    else engine::LogError("Board: no UI root to open the rate pop-up");
}

void Board::Celebrate() {
    if (auto* sound = celebrationSound.Get()) sound->Play();
    PieceGenerator* generator = pieceGenerator.Get();
    // The effect is given the generator's transform, so it needs both the template and a live
    // generator; the sound above plays without either.
    if (celebrationVfx && generator) engine::Instantiate(*celebrationVfx, &generator->transform());
}

void Board::OnClickHelpButton() {
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) {
        engine::LogError("Board: there is no AdsManager to show the help video");
        return;
    }
    // The reward may come after the home scene has gone.
    ads->ShowRewarded([board = engine::Ref<Board>(this)] {
        // The callback holds a Ref, not a bare this: once the board is destroyed it yields null
        // and the reward is dropped without touching freed memory.
        if (auto* live = board.Get()) live->OnRewardedFinished();
    }, "HelpButton");
}

void Board::OnRewardedFinished() {
    Game::Analytics().HelpButtonUsed();
    PieceGenerator* generator = pieceGenerator.Get();
    // The button stays usable only if the generator accepted the request. A missing generator or a
    // refusal disables it, though the use has been reported by then.
    if (auto* help = helpButton.Get()) help->interactable = generator && generator->RequestHelp();
}

}  // namespace quobble
