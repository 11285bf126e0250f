/*
 * Builds the objects of the jigsaw screen in code: the draggable piece, its hint, the empty slot
 * and two sparkle effects. Each public function hands out one template that is made on first use
 * and then kept, and the template's builder adds the components when it runs on a root object. The
 * builders for pieces, hints and slots draw their looks from a single set of materials, so what is
 * changed on a material shows on everything built from it. The piece points to the place effect,
 * and the board effect points to a burst of its own.
 */
#include "content/home/PieceTemplates.h"

#include "content/home/BoardCelebration.h"
#include "content/home/PlaceSparkle.h"
#include "content/play/PlayArt.h"
#include "content/sounds/GameSounds.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "puzzle/DraggablePiece.h"
#include "puzzle/JigsawShader.h"

namespace quobble::PieceTemplates {
namespace {

using engine::GameObject;

// The board shows the full width and half the height of its picture; so do the pieces.
engine::MaterialPtr PictureMaterial(std::string name, engine::Color color) {
    auto material = JigsawShader::CreateMaterial(std::move(name), {.picture = 1}, color);
    material->mainTextureScale = {1.0f, 0.5f};
    return material;
}

// The default initialisers do all the work: making one Materials creates all seven looks at once.
// Piece and hint carry the picture, the other five are plain colours that differ in band, softness
// or growth.
struct Materials {
    engine::MaterialPtr piece = PictureMaterial("JigsawPiece", engine::Colors::white);
    engine::MaterialPtr hint = PictureMaterial("JigsawHint", {1, 1, 1, 0.45f});
    engine::MaterialPtr outline = JigsawShader::CreateMaterial("JigsawOutline", {.picture = 0, .band = 0.035f}, {1, 1, 1, 0.95f});
    engine::MaterialPtr hintOutline = JigsawShader::CreateMaterial("JigsawHintOutline", {.picture = 0, .band = 0.05f}, UiStyle::Gold);
    engine::MaterialPtr slotLine = JigsawShader::CreateMaterial("JigsawSlotLine", {.picture = 0, .band = 0.022f}, {1, 1, 1, 0.6f});
    engine::MaterialPtr slotShade = JigsawShader::CreateMaterial("JigsawSlotShade", {.picture = 0, .band = 0.07f}, {0.02f, 0.03f, 0.1f, 0.3f});
    engine::MaterialPtr shadow = JigsawShader::CreateMaterial("JigsawShadow", {.picture = 0, .softness = 0.07f, .grow = 0.03f},
                                                              {0.06f, 0.07f, 0.15f, 0.45f});
};

// Built on the first call and kept until the program ends, so references to its members stay
// valid. The const covers the pointers, not the materials behind them, which is why the board
// screen can still put a new picture on them.
const Materials& Shared() {
    static const Materials materials;
    return materials;
}

std::shared_ptr<const engine::AnimationClip> IdleClip() {
    static const auto clip = [] {
        auto idle = std::make_shared<engine::AnimationClip>("PieceIdle", engine::WrapMode::Loop);
        // Starts and ends upright, so the loop joins without a jump: 3.5 degrees one way at 0.6 s,
        // the same the other way at 1.8 s, back to zero at 2.4 s. The longer middle stretch covers
        // twice the angle in twice the time.
        idle->AnimateRotation("", {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 3.5f}}, {1.8f, {0, 0, -3.5f}}, {2.4f, {0, 0, 0}}},
                              engine::Interpolation::Smooth);
        return idle;
    }();
    return clip;
}

// A child drawing the piece's shape with another look; the piece hands it its own mesh.
engine::MeshFilter& ShapeChild(GameObject& root, const char* name, const engine::MaterialPtr& material, glm::vec3 offset,
                               bool shown) {
    // Parenting to the root makes the look follow the piece as it moves, turns or scales, and the
    // offset is in the root's units. The filter starts without a mesh here; the caller has to list
    // it in the piece's meshFilters to get one.
    GameObject& child = GameObject::Create(name, &root.transform());
    child.transform().SetLocalPosition(offset);
    auto& filter = child.AddComponent<engine::MeshFilter>();
    auto& renderer = child.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    renderer.sortingOrder = 1;
    child.SetActive(shown);
    return filter;
}

// Piece and hint share the first half, which gives them a mesh, a material and an outline; what
// makes a piece playable follows after the early return.
void BuildPiece(GameObject& root, bool hint) {
    const Materials& m = Shared();
    // Offsets are in the square's units (three cells); depth is the world's, towards the camera
    // negative: the shadow lies behind the piece, the outline over it.
    root.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::Quad("JigsawPiece"));
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(hint ? m.hint : m.piece);
    renderer.sortingOrder = 1;  // over the board canvas
    auto& piece = root.AddComponent<DraggablePiece>();
    // The last argument decides whether the outline is visible from the start: a hint shows its
    // gold one at once, a piece starts with its white one hidden.
    engine::MeshFilter& outline = ShapeChild(root, "Outline", hint ? m.hintOutline : m.outline, {0, 0, -0.01f}, hint);
    piece.outline = &outline.gameObject();
    piece.meshFilters.emplace_back(&outline);
    // A hint stops here, without collider, shadow, animation or sound, so it has nothing for the
    // pointer to hit and those fields of DraggablePiece keep their defaults.
    if (hint) return;

    // The cell and its tabs take the pointer, not the whole square.
    root.AddComponent<engine::BoxCollider2D>().SetSize({0.42f, 0.42f});
    // Shifted right and down so that it peeks out from under the piece. The square is three cells
    // wide, so 0.03 is about a tenth of a cell. It starts hidden.
    engine::MeshFilter& shadow = ShapeChild(root, "Shadow", m.shadow, {0.03f, -0.04f, 0.02f}, false);
    piece.pickupShadow = &shadow.gameObject();
    piece.meshFilters.emplace_back(&shadow);
    auto& idle = root.AddComponent<engine::Animation>();
    idle.playAutomatically = false;
    idle.AddClip(IdleClip());
    piece.idleAnimation = &idle;
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.playOnAwake = false;
    audio.outputAudioMixerGroup = "Effects";
    piece.audioSource = &audio;
    piece.onPickReleaseSound = GameSounds::Get("piecePick");
    piece.onPlaceSound = GameSounds::Get("piecePlace");
    piece.onReceiveSound = GameSounds::Get("pieceReceive");
    // Keeps a pointer, which is sound because PlaceEffect returns a static that lives as long as
    // the program.
    piece.onPlaceVfx = &PlaceEffect();
    // They rest in the tray under the board, around the world origin, and come from off screen.
    // The tray spans the screen's width but its edges, and from just above Play to just under the
    // board's frame (BoardArea).
    piece.throwInitialDistance = 2000.0f;
    piece.initialPositionLimits = {500.0f, 215.0f};
}

}  // namespace

const engine::Template& Piece() {
    static const engine::Template piece{"Puzzle/Piece", [](GameObject& root) { BuildPiece(root, false); }};
    return piece;
}

const engine::Template& Hint() {
    static const engine::Template hint{"Puzzle/PieceHelp", [](GameObject& root) { BuildPiece(root, true); }};
    return hint;
}

const engine::Template& Slot() {
    // The shade lies 0.01 behind the line and its band is about three times as wide (0.07 against
    // 0.022), so the dark edge still shows beside the light line.
    static const engine::Template slot{"Puzzle/Slot", [](GameObject& root) {
                                           const Materials& m = Shared();
                                           root.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::Quad("JigsawSlot"));
                                           auto& line = root.AddComponent<engine::MeshRenderer>();
                                           line.SetSharedMaterial(m.slotLine);
                                           line.sortingOrder = 1;
                                           ShapeChild(root, "Shade", m.slotShade, {0, 0, 0.01f}, true);
                                       }};
    return slot;
}

const engine::Template& PlaceEffect() {
    static const engine::Template effect{"Puzzle/PlaceEffect", [](GameObject& root) {
                                             auto& sparkle = root.AddComponent<PlaceSparkle>();
                                             sparkle.sprite = PlayArt::Spark();
                                             sparkle.color = {1.0f, 0.93f, 0.6f, 1.0f};
                                         }};
    return effect;
}

const engine::Template& BoardCompleteEffect() {
    // Static because the celebration stores its address; a local template would be gone by the
    // time the burst is used. The second builder can name it without a capture for the same
    // reason.
    static const engine::Template burst{"Puzzle/BoardSparkle", [](GameObject& root) {
                                            auto& sparkle = root.AddComponent<PlaceSparkle>();
                                            sparkle.sprite = PlayArt::Spark();
                                            sparkle.color = {1.0f, 0.85f, 0.35f, 1.0f};
                                            // PlaceSparkle::Awake reads count, sprite, colour and
                                            // size when it makes its sparks, so they have to be
                                            // set before it runs. Fourteen sparks stand about 26
                                            // degrees apart.
                                            sparkle.count = 14;
                                            sparkle.lifetime = 0.8f;
                                            sparkle.distance = 230.0f;
                                            sparkle.size = 64.0f;
                                        }};
    static const engine::Template effect{"Puzzle/BoardComplete", [](GameObject& root) {
                                             // In front of the pieces, as the place effect is.
                                             root.transform().SetLocalPosition({0.0f, 0.0f, -300.0f});
                                             root.AddComponent<BoardCelebration>().burst = &burst;
                                         }};
    return effect;
}

const engine::MaterialPtr& PieceMaterial() { return Shared().piece; }
const engine::MaterialPtr& OutlineMaterial() { return Shared().outline; }
const engine::MaterialPtr& ShadowMaterial() { return Shared().shadow; }

// The list holds pointers to the same two materials the builders use, so setting a picture through
// it reaches pieces and hints that already exist as well as later ones. A new material that shows
// the picture has to be added here too.
const std::vector<engine::MaterialPtr>& PictureMaterials() {
    static const std::vector<engine::MaterialPtr> materials = {Shared().piece, Shared().hint};
    return materials;
}

}  // namespace quobble::PieceTemplates
