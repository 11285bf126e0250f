#include "content/home/BoardArea.h"

#include "content/home/PieceTemplates.h"
#include "content/sounds/GameSounds.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/PieceGenerator.h"

namespace quobble {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using namespace UiBuilder;

// Reference pixels from the screen's bottom. The world origin is the middle of the tray under the
// board where the earned pieces come to rest (the placement tutorial flies its piece there too).
constexpr glm::vec2 BoardAreaSize{1000, 800};
constexpr float BoardCentreY = 1140;
constexpr float TrayCentreY = 470;
constexpr float HalfScreenHeight = 960;
// The camera looks at the board canvas from this far; the place effect sits 300 in front of it.
constexpr float CanvasDistance = 1000;

engine::Camera& BuildCamera() {
    GameObject& obj = GameObject::Create("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().SetPosition({0, HalfScreenHeight - TrayCentreY, -CanvasDistance});
    auto& camera = obj.AddComponent<engine::Camera>();
    camera.orthographicSize = HalfScreenHeight;  // one world unit per reference pixel
    camera.farClipPlane = 2 * CanvasDistance;
    camera.backgroundColor = UiStyle::LoadingBottom;
    return camera;
}

std::shared_ptr<const engine::AnimationClip> BoardOut() {
    static const auto clip = [] {
        auto out = std::make_shared<engine::AnimationClip>(Board::BoardOutClip);
        out->AnimateScale("", {{0.0f, glm::vec3(1)}, {0.15f, glm::vec3(1.06f)}, {0.5f, glm::vec3(0.02f, 0.02f, 1.0f)}},
                          engine::Interpolation::Smooth);
        out->AnimateRotation("", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, -12}}});
        return out;
    }();
    return clip;
}

std::shared_ptr<const engine::AnimationClip> BoardIn() {
    static const auto clip = [] {
        auto in = std::make_shared<engine::AnimationClip>(Board::BoardInClip);
        in->AnimateScale("", {{0.0f, glm::vec3(0.02f, 0.02f, 1.0f)}, {0.45f, glm::vec3(1.08f)}, {0.65f, glm::vec3(1)}},
                         engine::Interpolation::Smooth);
        in->AnimateRotation("", {{0.0f, {0, 0, 12}}, {0.45f, {0, 0, 0}}});
        return in;
    }();
    return clip;
}

// The picture, the help image and the pieces, on a canvas drawn with the camera so that the
// pieces' meshes and colliders sit where the board shows.
void BuildBoardCanvas(engine::Camera& camera, Board& board) {
    GameObject& root = board.gameObject();
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = CanvasDistance;
    AddImage(Fill("Backdrop", root.transform()), UiArt::VerticalGradient(UiStyle::LoadingTop, UiStyle::LoadingBottom),
             UiStyle::White);

    RectTransform& boardRoot =
        Node("BoardRoot", root.transform(), {0.5f, 0.5f}, {0, BoardCentreY - HalfScreenHeight}, BoardAreaSize);
    auto& change = boardRoot.gameObject().AddComponent<engine::Animation>();
    change.playAutomatically = false;
    change.AddClip(BoardOut());
    change.AddClip(BoardIn());
    board.changeBoardAnimation = &change;

    RectTransform& area = Node("PieceGenerator", boardRoot.transform(), {0.5f, 0.5f}, {0, 0}, BoardAreaSize);
    auto& generator = area.gameObject().AddComponent<PieceGenerator>();
    // The frame follows the generator's rectangle, which the generator fits around the board.
    AddImage(Fill("FrameShadow", area.transform(), -40), UiArt::SoftShadow(40, 24), UiStyle::Shadow);
    AddRounded(Fill("Frame", area.transform(), -16), 28, UiStyle::Panel);
    RectTransform& helpImage = Node("HelpImage", area.transform(), {0.5f, 0.5f}, {0, 0}, BoardAreaSize);
    auto& background = Fill("Background", helpImage.transform()).gameObject().AddComponent<engine::ui::RawImage>();
    // The picture dimmed, so that the placed pieces stand out in full colour.
    background.color = {0.42f, 0.45f, 0.55f, 1.0f};
    background.raycastTarget = false;
    RectTransform& pieces = RectTransform::Create("Pieces", &area.transform());

    generator.pieceTemplate = &PieceTemplates::Piece();
    generator.pieceTemplateHelp = &PieceTemplates::Hint();
    generator.slotTemplate = &PieceTemplates::Slot();
    generator.helpImage = &helpImage;
    generator.piecesParent = &pieces;
    board.pieceGenerator = &generator;
    board.backgroundImage = &background;
    board.piecesMaterialSet = PieceTemplates::PictureMaterials();
}

engine::ui::Button& PlayButton(RectTransform& screen, const char* name, ButtonColors colors) {
    RectTransform& node = Node(name, screen.transform(), {0.5f, 0.0f}, {0, 150}, {600, 170});
    return AddLabelButton(node, colors, "Level");
}

void BuildBoardUi(RectTransform& screen, Board& board) {
    RectTransform& header = Node("BoardHeader", screen.transform(), {0.5f, 0.5f}, {0, 660}, {900, 120});
    AddRounded(header, 60, UiStyle::HudPill);
    // The longest names ("LAVENDER FIELDS", "TROPICAL ISLAND") fit on one line.
    board.header = &AddText(Fill("Name", header.transform()), "", {72, UiStyle::White});
    board.header->horizontalOverflow = true;

    board.playButton = &PlayButton(screen, "Play", {UiStyle::Confirm, UiStyle::ConfirmDark});
    board.playButtonLocked = &PlayButton(screen, "PlayLocked", {UiStyle::Neutral, UiStyle::NeutralDark});
    // The locked look takes no presses, so a piece let go over it can still be picked up.
    board.playButtonLocked->gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;

    RectTransform& helpNode = Node("Help", screen.transform(), {0.5f, 0.0f}, {420, 150}, {150, 150});
    board.helpButton = &AddButton(helpNode, {UiStyle::Gold, UiStyle::TitleDark}, 75, [](RectTransform& face) {
        AddText(Fill("Label", face.transform()), "?", {96, UiStyle::White});
    });
    helpNode.gameObject().SetActive(false);  // the board shows it while pieces are unplaced
    board.helpOffered = true;
}

}  // namespace

Board& BuildBoardArea(RectTransform& screen) {
    // The components wake once every reference between them is set.
    engine::Engine::Instance().BeginBuild();
    engine::Camera& camera = BuildCamera();
    GameObject& root = GameObject::Create("Board");
    auto& board = root.AddComponent<Board>();
    auto& unlock = root.AddComponent<engine::AudioSource>();
    unlock.clip = GameSounds::Get("levelUp");
    unlock.playOnAwake = false;
    unlock.outputAudioMixerGroup = "Effects";
    board.unlockSound = &unlock;
    auto& celebration = root.AddComponent<engine::AudioSource>();
    celebration.clip = GameSounds::Get("fireworks");
    celebration.playOnAwake = false;
    celebration.outputAudioMixerGroup = "Effects";
    board.celebrationSound = &celebration;
    board.celebrationVfx = &PieceTemplates::BoardCompleteEffect();
    board.celebrationTime = 1.6f;
    BuildBoardCanvas(camera, board);
    BuildBoardUi(screen, board);
    engine::Engine::Instance().EndBuild();
    return board;
}

}  // namespace quobble
