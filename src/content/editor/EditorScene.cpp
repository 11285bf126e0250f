/*
 * Builds the level editor's scene and carries out its edits on one level-set document that
 * outlives that scene. Pointer, key and button input ends in LevelEditor methods, which change the
 * document and then call Refresh(); this hands the sets to the builder, lays the current one out
 * again and rewrites labels, status and path. Save and Solve reload the editor scene and Play
 * loads the play scene, so whatever must survive sits in the static session, and the new editor
 * picks it up in Start(). OpenEditor() must succeed before the editor scene is loaded, since it
 * reads the document and registers both the scene and the ball marker. A level played from here
 * gets a BackToEditor object that leads back.
 */
#include "content/editor/EditorScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "content/DefinitionAsset.h"
#include "content/editor/LevelEditor.h"
#include "content/editor/LevelSetDocument.h"
#include "content/play/FieldTemplates.h"
#include "content/play/PlayArt.h"
#include "content/play/PlayScene.h"
#include "content/play/PlayTuning.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "core/GameMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "playfield/LevelBuilder.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "playfield/PlayTemplates.h"
#include "playfield/StagesController.h"
#include "playfield/bot/ShotSolver.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::ui::RectTransform;
namespace B = UiBuilder;

// What outlives the editor scene while it is rebuilt (after the solver, a save, a play).
struct Session {
    // The sets being edited, with their selection and undo history; the editor's methods fetch it
    // anew from the session instead of keeping a copy.
    LevelSetDocument document;
    // The builder holds a raw pointer to this definition, so Refresh() changes its contents and
    // must not put another object in its place while an editor scene stands.
    std::shared_ptr<GameDefinition> view = std::make_shared<GameDefinition>();  // what the builder lays out
    // Index of the board shown behind the set. It is a matter of viewing only: nothing writes it
    // into the document.
    int board = 0;
    // True from Play() until BackToEditor returns; the scene-loaded hook reads it to tell a try
    // from the editor apart from any other load of the play scene.
    bool playing = false;
    // The lines of the status box. Long tasks fill them just before they reload the scene, and the
    // new scene's first Refresh() shows them.
    std::vector<std::string> status;
    bool helpShown = false;
    // The first scoring launch of the last successful Solve(), kept as plain values so that it can
    // be drawn after the scene it was asked for in is gone.
    struct Solution {
        // The set's place in the list when it was solved; DrawPath() draws nothing while another
        // place is shown.
        int set = -1;
        glm::vec2 start{0.0f};
        glm::vec2 force{0.0f};
        std::vector<glm::vec2> path;
    };
    // Empty when nothing was solved yet, the last solve found no launch, or another set has been
    // shown since.
    std::optional<Solution> solution;
};

// The static is made on first use and lives to the program's end, so references to it stay valid
// across scene loads and in callbacks that run after the editor component is gone.
Session& TheSession() {
    static Session session;
    return session;
}

// The ball's start as the editor shows it: the ball's picture, with no body to fall.
constexpr const char* EditorBallMarker = "Editor/BallStart";
// Has to run before BuildEditorScene() loads the template by this name; OpenEditor() sees to that.
void RegisterEditorBallMarker() {
    engine::Resources::Register(EditorBallMarker, [](GameObject& root) {
        // The root carries the diameter, twice the radius, so the picture below it takes on the
        // ball's size in the field.
        root.transform().SetLocalScale(glm::vec3(PlayTuning::BallRadius * 2.0f));
        auto& sprite = GameObject::Create("Visual", &root.transform()).AddComponent<engine::SpriteRenderer>();
        sprite.sprite = PlayArt::Ball();
        sprite.sortingOrder = 10;
    });
}

constexpr float EditorCameraSize = 13.5f;
constexpr float EditorCameraY = -0.5f;
// Limits for the centre of a piece, not for its edges: a wide cube placed at x = 4.6 still reaches
// beyond the limit by half its width.
constexpr glm::vec2 FieldMin{-4.6f, -7.6f};
constexpr glm::vec2 FieldMax{4.6f, 9.5f};

// Rounds to the nearest multiple of step: Snap(0.27, 0.1) gives 0.3, and Snap(37, 15) gives 30.
float Snap(float v, float step) { return std::round(v / step) * step; }
bool Shift() { return engine::Input::GetKey(KeyCode::LeftShift) || engine::Input::GetKey(KeyCode::RightShift); }
bool Ctrl() { return engine::Input::GetKey(KeyCode::LeftControl) || engine::Input::GetKey(KeyCode::RightControl); }
bool Alt() { return engine::Input::GetKey(KeyCode::LeftAlt) || engine::Input::GetKey(KeyCode::RightAlt); }

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1). Calling it with the
// negated angle of an entry takes a world offset into that entry's own frame, which Pick() and the
// scale drag rely on.
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// The ball start and the ending are the two pieces a set has one of, so they can be neither scaled
// nor copied; those commands and the scale handle ask here first.
bool IsObstacle(LevelSetObjectType type) {
    return type != LevelSetObjectType::Ball && type != LevelSetObjectType::End;
}

// Half the size of what an entry shows, in its own frame.
glm::vec2 HalfSize(const LevelSetObject& entry) {
    switch (entry.ObjectType) {
        case LevelSetObjectType::Ball: return glm::vec2(PlayTuning::BallRadius);
        case LevelSetObjectType::End: return {1.1f, 0.75f};
        default: return 0.5f * glm::abs(glm::vec2(entry.Scale));
    }
}

// The turn handle stands 0.6 above the middle of the top edge and goes round with the piece. For
// an unturned ending at (0, 0) that is (0, 1.35), from 0.75 + 0.6.
glm::vec2 TurnHandleAt(const LevelSetObject& e) {
    return glm::vec2(e.Position) + Rotate({0.0f, HalfSize(e).y + 0.6f}, e.Rotation.z);
}
// The scale handle sits on the lower right corner in the piece's own frame, so its distance from
// the centre is half the scale; the scale drag doubles it back.
glm::vec2 ScaleHandleAt(const LevelSetObject& e) {
    const glm::vec2 h = HalfSize(e);
    return glm::vec2(e.Position) + Rotate({h.x, -h.y}, e.Rotation.z);
}

const char* TypeLabel(LevelSetObjectType type) {
    switch (type) {
        case LevelSetObjectType::Ball: return "Ball start";
        case LevelSetObjectType::End: return "Ending";
        case LevelSetObjectType::BasicCube: return "Cube";
        case LevelSetObjectType::SpinCubeRight: return "Spin right";
        case LevelSetObjectType::SpinCubeLeft: return "Spin left";
        case LevelSetObjectType::Ring: return "Ring";
    }
    // Reached only by a value outside the enum's named ones, such as a number cast from bad data;
    // the label then still prints.
    return "?";
}

// The keys named here are handled in LevelEditor::Update() and the mouse actions in the pointer
// handlers, so a change there has to be repeated in this text.
const char* HelpText() {
    return "<b>LEVEL EDITOR</b>   (H, F1 or Esc closes this)\n\n"
           "<b>Mouse</b>\n"
           "Drag a piece from the palette onto the field,\n"
           "or click it in the palette and then on the field.\n"
           "Click a piece to select it; drag it to move it.\n"
           "Round handle: turn it.   Square handle: scale it.\n"
           "Wheel: turn it.   Ctrl + wheel: scale it.\n"
           "Snaps to 0.1 and 15 degrees; hold Shift for free.\n"
           "Grey palette pieces: templates no set can hold.\n\n"
           "<b>Keys</b>\n"
           "1 - 6: ball start, ending, cube, ring, spin left, spin right\n"
           "Arrows: nudge 0.1 (Shift: 0.01)\n"
           "Q / E: turn 15 degrees      + / -: scale by 0.1\n"
           "Ctrl+D: copy the piece      Delete: delete the piece\n"
           "Esc: nothing selected\n"
           "Ctrl+Z: undo      Ctrl+Y or Ctrl+Shift+Z: redo\n"
           "Page Up / Page Down: the set before or after\n"
           "Ctrl+N: new set      Ctrl+Shift+D: copy the set\n"
           "Ctrl+Delete: delete the set\n"
           "Alt+Up / Alt+Down: move the set up or down the list\n"
           "P: play the set (Esc comes back)      G: solve it\n"
           "Ctrl+S: save      B: next board\n\n"
           "<b>Play, Solve, Save</b>\n"
           "Play tries the set with the player's controls. Solve draws the winning launch's path and "
           "force, or says that none scores. Save writes levelsets.json once the content check "
           "passes, else says why and writes nothing; sets that Versus levels play get the "
           "opponent's tuning from the solver. \"Save *\": there are unsaved changes.";
}

// Runs `call` after the frame being made has been drawn, so that a line said before a long task shows
// while it runs.
void AfterThisFrameShows(std::function<void()> call) {
    engine::Engine::Instance().CallAfterFrame(
        [call = std::move(call)]() mutable { engine::Engine::Instance().CallAfterFrame(std::move(call)); });
}

// Which levels play the set shown, by its place in the table as last read or saved.
std::string SetLine(const LevelSetDocument& doc) {
    const int current = doc.state().current;
    // The set's index in the table as last read or saved, which is the numbering the rows'
    // objectset lists use; it differs from current once sets are moved, added or deleted. Negative
    // marks a set the table does not have yet.
    const int origin = doc.state().origin[static_cast<std::size_t>(current)];
    if (origin < 0) return fmt::format("Set {}: new, no level plays it yet", current);
    std::string levels;
    int count = 0;
    for (const LevelsData& row : doc.definition().LevelsData.dataArray) {
        // A row counts once even when it lists the set for several rounds.
        if (std::find(row.objectset.begin(), row.objectset.end(), origin) == row.objectset.end()) continue;
        // The first six rows are named and the others only counted: with eight rows the text lists
        // six and ends in "and 2 more".
        if (++count <= 6) levels += fmt::format("{}{} ({})", count > 1 ? ", " : "", row.level, kGameModeNames.Name(row.gamemode));
    }
    if (count == 0) return fmt::format("Set {}: no level plays it", current);
    if (count > 6) levels += fmt::format(" and {} more", count - 6);
    return fmt::format("Set {}: played in level{} {}", current, count > 1 ? "s" : "", levels);
}

// A palette button: a click arms it, a drag carries a new piece onto the field.
class PaletteItem : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    LevelSetObjectType type = LevelSetObjectType::BasicCube;
    engine::Ref<LevelEditor> editor;
    // The piece is created as soon as the drag begins, so there is something to carry. As the
    // pointer is still over the palette then, PlaceAt() clamps the piece to the nearest point of
    // the field.
    void OnBeginDrag(engine::PointerEventData& data) override {
        if (editor) editor->PlaceAt(type, data.position);
    }
    // The drag started on this button, so its events arrive here and are passed on to the editor,
    // which moves the piece it has just placed.
    void OnDrag(engine::PointerEventData& data) override {
        if (editor) editor->DragPlaced(data.position);
    }
};

// In a level played from the editor: Esc, or the level's end, comes back.
class BackToEditor : public engine::Component {
public:
    // The mode renews its result channel as the level starts: listen once a set stands.
    void Awake() override { LevelManager::OnLevelFinishedLoading.Add(this, &BackToEditor::Listen); }
    // Works from the first frame, before a set stands and before Listen() has run, so a try can be
    // left at any moment.
    void Update() override {
        if (engine::Input::GetKeyDown(KeyCode::Escape)) Back();
    }

private:
    // Runs whenever a level finishes loading. Removing this owner first keeps a second load from
    // adding the handler twice, which would report one result two times.
    void Listen() {
        GameModeBase::OnLevelResult.RemoveOwner(this);
        GameModeBase::OnLevelResult.Add(this, &BackToEditor::LevelOver);
    }
    void LevelOver(bool won) {
        TheSession().status = {won ? "Played: the ball reached the ending." : "Played: the level was lost."};
        // The two seconds leave the result on the screen before the editor comes back; the status
        // line set above is read by the editor scene that follows.
        Invoke("Back", 2.0f, [this] { Back(); });
    }
    void Back() {
        // Cleared before the load, so that a later ordinary visit to the play scene does not get a
        // BackToEditor of its own.
        TheSession().playing = false;
        engine::SceneManager::LoadScene(EditorSceneIndex);
    }
};

// The one maker of the editor's buttons, so that size, font and click handling match everywhere.
// The label comes back through a pointer that is checked before use.
engine::ui::Button& SmallButton(engine::Transform& parent, const std::string& name, const std::string& text,
                                glm::vec2 anchor, glm::vec2 at, glm::vec2 size, B::ButtonColors colors,
                                std::function<void()> action) {
    RectTransform& node = B::Node(name, parent, anchor, at, size);
    engine::ui::Text* label = nullptr;
    auto& button = B::AddLabelButton(node, colors, text, &label);
    if (label) label->fontSize = 30;
    button.onClick.AddListener(std::move(action), &button);
    return button;
}

// Runs on every load of the editor scene, so nothing made here may be relied on after a Save,
// Solve or Play. The order matters: camera and builder exist before the editor is given pointers
// to them, and the editor exists before the bars that fill in its labels.
void BuildEditorScene() {
    Session& session = TheSession();
    AddInitializer();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    // Drawn back so that the whole field, floor to the top of the frame, shows between the bars.
    cameraObject.transform().SetPosition({0.0f, EditorCameraY, PlayTuning::CameraZ});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = EditorCameraSize;
    // The field is optional: without its template the scene is still built, only with no field
    // behind the pieces.
    if (const engine::Template* field = engine::Resources::Load(PlayTemplates::Field)) engine::Instantiate(*field);
    BuildStage(camera);

    GameObject& builderObject = GameObject::Create("LevelBuilder");
    // The pool gets its templates in index order, 0 up to ObstacleCount - 1, so a template's place
    // in the list equals its PlayTemplates number.
    auto& pool = builderObject.AddComponent<ObstaclesPoolHandler>();
    pool.Parent = &GameObject::Create("Obstacles", &builderObject.transform());
    for (int k = 0; k < PlayTemplates::ObstacleCount; ++k)
        pool.ObstacleTemplates.push_back(engine::Resources::Load(PlayTemplates::Obstacle(k)));
    auto& builder = builderObject.AddComponent<LevelBuilder>();
    // A plain pointer is enough, because the session owns the definition and outlives every scene.
    builder.gameDefinition = session.view.get();
    // The marker takes the place of the real ball, which would start to fall while the set is
    // being edited.
    builder.ballTemplate = engine::Resources::Load(EditorBallMarker);
    builder.endingTemplate = engine::Resources::Load(PlayTemplates::Ending);

    // The markers start hidden; LateUpdate() shows and places them once something is selected.
    // Their orders of 40 and 42 put them above the winning path at 35 and 36, with the handles
    // over the glow.
    const auto marker = [](const char* name, engine::SpritePtr sprite, engine::Color color, int order) {
        GameObject& obj = GameObject::Create(name);
        auto& sr = obj.AddComponent<engine::SpriteRenderer>();
        sr.sprite = std::move(sprite);
        sr.color = color;
        sr.sortingOrder = order;
        obj.SetActive(false);
        return &obj;
    };
    GameObject* selection = marker("Selection", PlayArt::Glow(), {0.4f, 0.9f, 1.0f, 0.55f}, 40);
    GameObject* turn = marker("TurnHandle", PlayArt::Ball(), {0.4f, 1.0f, 0.6f, 1.0f}, 42);
    GameObject* scale = marker("ScaleHandle", PlayArt::Strip(), {1.0f, 0.8f, 0.3f, 1.0f}, 42);
    GameObject& pathRoot = GameObject::Create("WinningPath");

    // The field takes what the bars do not.
    GameObject& fieldCanvas = GameObject::Create("EditorField");
    fieldCanvas.AddComponent<RectTransform>();
    // The low order keeps this canvas beneath EditorUi, so that a press on a bar, the help or the
    // question does not also reach the field.
    fieldCanvas.AddComponent<engine::ui::Canvas>().sortingOrder = -10;
    RectTransform& input = B::Fill("FieldInput", fieldCanvas.transform());
    B::AddImage(input, nullptr, engine::Colors::clear, true);
    auto& editor = input.gameObject().AddComponent<LevelEditor>();
    editor.builder = &builder;
    editor.camera = &camera;
    editor.selection = selection;
    editor.turnHandle = turn;
    editor.scaleHandle = scale;
    editor.pathRoot = &pathRoot;
    // The button actions capture this reference and test it on each click, so an action that runs
    // after the editor is gone does nothing.
    const engine::Ref<LevelEditor> ed(&editor);
    // Turns a LevelEditor method without arguments into a button action that makes this test.
    const auto call = [ed](void (LevelEditor::*action)()) {
        return [ed, action] {
            if (ed) (ed.Get()->*action)();
        };
    };

    GameObject& canvasObject = GameObject::Create("EditorUi");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    engine::Transform& ui = canvasObject.transform();
    const B::ButtonColors neutral{UiStyle::Neutral, UiStyle::NeutralDark};
    const B::ButtonColors go{UiStyle::Confirm, UiStyle::ConfirmDark};
    const B::ButtonColors hot{UiStyle::Title, UiStyle::TitleDark};

    // Top: three rows of buttons that say what they do: the set list, the set's place and the
    // history, the selected piece and the set's try, proof and save.
    RectTransform& top = B::Node("TopBar", ui, B::Top, {0, -125}, {1080, 250});
    B::AddImage(top, nullptr, {0.08f, 0.09f, 0.16f, 0.82f}, true);
    struct Item {
        const char* name;
        const char* text;  // nullptr: the set label
        float width;
        B::ButtonColors colors;
        std::function<void()> action;
    };
    // Lays one row out centred in the 1080 wide bar. Rows are 80 apart and buttons 70 high, which
    // leaves a gap of 10 both ways.
    const auto row = [&](float y, const std::vector<Item>& items) {
        constexpr float Gap = 10.0f;
        // Starting at minus one gap cancels the gap added after the last item. The first row sums
        // to 970 for its six items plus five gaps, 1020, so x starts at (1080 - 1020) / 2 = 30 and
        // the first button's centre lies at 65.
        float width = -Gap;
        for (const Item& item : items) width += item.width + Gap;
        float x = (1080.0f - width) * 0.5f;
        for (const Item& item : items) {
            const glm::vec2 at{x + item.width * 0.5f, y};
            if (!item.text) {
                RectTransform& label = B::Node(item.name, top.transform(), B::TopLeft, at, {item.width, 70});
                // An item without text becomes the set label instead of a button; Refresh() writes
                // the set's number into it.
                editor.setLabel = &B::AddText(label, "", {30, UiStyle::White, true});
            } else {
                auto& button = SmallButton(top.transform(), item.name, item.text, B::TopLeft, at, {item.width, 70},
                                           item.colors, item.action);
                // The Save button's label is kept, as Refresh() switches it between "Save" and
                // "Save *".
                if (std::string_view(item.name) == "Save")
                    editor.saveLabel = button.gameObject().GetComponentInChildren<engine::ui::Text>();
            }
            x += item.width + Gap;
        }
    };
    // The target is worked out at the click and not here, since the current set changes while the
    // button lives. ShowSet() ignores a target off either end of the list.
    const auto showSet = [ed](int by) {
        return [ed, by] {
            if (ed) ed->ShowSet(TheSession().document.state().current + by);
        };
    };
    const auto moveSet = [ed](int by) {
        return [ed, by] {
            if (ed) ed->MoveSet(by);
        };
    };
    row(-45, {{"PreviousSet", "<", 70, neutral, showSet(-1)},
              {"SetLabel", nullptr, 280, neutral, {}},
              {"NextSet", ">", 70, neutral, showSet(1)},
              {"NewSet", "New set", 170, neutral, call(&LevelEditor::NewSet)},
              {"CopySet", "Copy set", 180, neutral, call(&LevelEditor::DuplicateSet)},
              {"DeleteSet", "Delete set", 200, neutral, call(&LevelEditor::DeleteSet)}});
    row(-125, {{"SetUp", "Move set up", 240, neutral, moveSet(-1)},
               {"SetDown", "Move set down", 270, neutral, moveSet(1)},
               {"Board", "Next board", 210, neutral, call(&LevelEditor::NextBoard)},
               {"Undo", "Undo", 130, neutral, call(&LevelEditor::Undo)},
               {"Redo", "Redo", 130, neutral, call(&LevelEditor::Redo)}});
    row(-205, {{"CopyPiece", "Copy piece", 220, neutral, call(&LevelEditor::DuplicateSelected)},
               {"DeletePiece", "Delete piece", 240, neutral, call(&LevelEditor::DeleteSelected)},
               {"Play", "Play", 160, go, call(&LevelEditor::Play)},
               {"Solve", "Solve", 160, go, call(&LevelEditor::Solve)},
               {"Save", "Save", 160, hot, call(&LevelEditor::Save)}});

    // Bottom: the palette and the status lines.
    RectTransform& bottom = B::Node("Palette", ui, B::Bottom, {0, 190}, {1080, 380});
    B::AddImage(bottom, nullptr, {0.08f, 0.09f, 0.16f, 0.82f}, true);
    RectTransform& statusNode = B::Node("Status", bottom.transform(), B::Top, {0, -97}, {1040, 180});
    auto& statusText = B::AddText(statusNode, "", {28, UiStyle::White, false});
    statusText.alignment = engine::TextAnchor::UpperLeft;
    editor.status = &statusText;
    struct Slot {
        const char* name;
        // Empty for a template no entry can name; such a slot gets the neutral colour, no
        // dragging, and a click that only explains itself.
        std::optional<LevelSetObjectType> type;
    };
    // The seven obstacle templates; three of them are for the pool alone, as no entry of the
    // table can name them.
    const Slot slots[] = {{"Ball start", LevelSetObjectType::Ball},   {"Ending", LevelSetObjectType::End},
                          {"Cube", LevelSetObjectType::BasicCube},    {"Ring", LevelSetObjectType::Ring},
                          {"Spin left", LevelSetObjectType::SpinCubeLeft}, {"Spin right", LevelSetObjectType::SpinCubeRight},
                          {"Wedge", std::nullopt},                    {"Bumper", std::nullopt},
                          {"Fast spin", std::nullopt}};
    for (int i = 0; i < 9; ++i) {
        const Slot& slot = slots[i];
        const int row = i / 5;
        const int column = i % 5;
        // Five slots fill the upper row at y = 145 and four the lower one at y = 55. Column 4 of
        // the lower row, x = 120 + 4 * 210 = 960, stays free, and the Help button below takes that
        // place.
        const glm::vec2 at{120.0f + column * 210.0f, 55.0f + (1 - row) * 90.0f};
        // The slot is captured by value because the array is a local that is gone by the time the
        // button is clicked.
        auto& button = SmallButton(bottom.transform(), std::string("Palette ") + slot.name, slot.name, B::BottomLeft, at,
                                   {200, 80}, slot.type ? go : neutral, [ed, slot] {
                                       if (!ed) return;
                                       if (slot.type)
                                           ed->Arm(*slot.type);
                                       else
                                           ed->Say(std::string(slot.name) +
                                                   ": no entry type of the level-set table names this template, so "
                                                   "a set cannot hold it");
                                   });
        // Only slots with an entry type can be dragged, since the item needs a type to place.
        if (slot.type) {
            auto& item = button.gameObject().AddComponent<PaletteItem>();
            item.type = *slot.type;
            item.editor = &editor;
        }
    }
    SmallButton(bottom.transform(), "HelpButton", "Help (H)", B::BottomLeft, {960, 55}, {200, 80}, hot,
                call(&LevelEditor::ToggleHelp));

    // The help overlay.
    RectTransform& helpNode = B::Fill("Help", ui);
    B::AddImage(helpNode, nullptr, {0.05f, 0.06f, 0.12f, 0.92f}, true);
    RectTransform& helpTextNode = B::Fill("HelpText", helpNode.transform(), 60);
    auto& helpText = B::AddText(helpTextNode, HelpText(), {33, UiStyle::White, false});
    helpText.alignment = engine::TextAnchor::UpperLeft;
    SmallButton(helpNode.transform(), "CloseHelp", "Close", B::Bottom, {0, 120}, {260, 100}, hot,
                call(&LevelEditor::ToggleHelp));
    // Taken from the session, so help left open before a rebuild is open again after it.
    helpNode.gameObject().SetActive(session.helpShown);
    editor.help = &helpNode.gameObject();

    // The unsaved-changes question.
    RectTransform& confirmNode = B::Fill("Confirm", ui);
    B::AddImage(confirmNode, nullptr, UiStyle::Backdrop, true);
    RectTransform& panel = B::Node("Panel", confirmNode.transform(), B::Centre, {0, 0}, {900, 520});
    B::AddRounded(panel, static_cast<int>(UiStyle::PanelRadius), UiStyle::Panel);
    RectTransform& question = B::Node("Question", panel.transform(), B::Top, {0, -150}, {820, 240});
    // ShowSet() fills the question in, because it names the set that was asked for.
    editor.confirmText = &B::AddText(question, "", {42, UiStyle::Navy, true});
    SmallButton(panel.transform(), "ConfirmSave", "Save", B::Bottom, {-280, 110}, {240, 110}, go,
                [ed] { if (ed) ed->Confirm(true); });
    SmallButton(panel.transform(), "ConfirmDrop", "Drop", B::Bottom, {0, 110}, {240, 110}, hot,
                [ed] { if (ed) ed->Confirm(false); });
    SmallButton(panel.transform(), "ConfirmStay", "Stay", B::Bottom, {280, 110}, {240, 110}, neutral,
                call(&LevelEditor::Stay));
    confirmNode.gameObject().SetActive(false);
    // Update() treats this object being active as the sign that a question is open, and holds back
    // the editor's other keys meanwhile.
    editor.confirm = &confirmNode.gameObject();
}

}  // namespace

// ---- the editor's hands

void LevelEditor::Start() {
    if (auto* stages = engine::FindObjectOfType<StagesController>()) stages->LoadStage(TheSession().board);
    Refresh();
}

// Without a camera the screen point is returned as it is.
glm::vec2 LevelEditor::World(glm::vec2 screen) const {
    return camera ? glm::vec2(camera->ScreenToWorldPoint({screen, 0.0f})) : screen;
}

// Returns the index of the entry under the point, or -1 for none, which Select() takes as nothing
// selected. Of two pieces with equal area the earlier entry wins.
int LevelEditor::Pick(glm::vec2 world) const {
    const auto& entries = TheSession().document.set().LevelSetObjects;
    int best = -1;
    float bestArea = 1e9f;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const LevelSetObject& e = entries[static_cast<std::size_t>(i)];
        // The point is turned back by the piece's angle, so a turned cube can be tested like an
        // upright one.
        const glm::vec2 local = Rotate(world - glm::vec2(e.Position), -e.Rotation.z);
        // A margin of 0.1 on each side makes thin shelves easier to hit.
        const glm::vec2 h = HalfSize(e) + glm::vec2(0.1f);
        const bool round = e.ObjectType == LevelSetObjectType::Ring || e.ObjectType == LevelSetObjectType::Ball;
        // Dividing by the half size turns the round outline into a unit circle, so the corners of
        // a ring's box do not count as the ring, and a ring with unequal scales is tested as an
        // ellipse.
        const bool inside = round ? glm::length(local / h) <= 1.0f : std::abs(local.x) <= h.x && std::abs(local.y) <= h.y;
        // The smallest piece under the pointer: a ball start on a wide shelf is still reachable.
        if (inside && h.x * h.y < bestArea) {
            best = i;
            bestArea = h.x * h.y;
        }
    }
    return best;
}

// Decides what the coming drag will do, in this order: an armed piece is placed, then the handles
// of the selected piece are tried, then the pieces themselves. Only the first pointer counts.
void LevelEditor::OnPointerDown(engine::PointerEventData& data) {
    if (data.pointerId != 0) return;
    LevelSetDocument& doc = TheSession().document;
    const glm::vec2 p = World(data.position);
    grab_ = Grab::None;
    begun_ = false;
    if (armed_) {
        const LevelSetObjectType type = *armed_;
        // Disarmed before placing, so one click in the palette gives one piece.
        armed_.reset();
        PlaceAt(type, data.position);
        return;
    }
    // Handles go before picking because they lie at or beyond the piece's edge: a press there
    // could hit a neighbour or nothing and lose the selection.
    if (const LevelSetObject* e = doc.selectedEntry()) {
        if (e->ObjectType != LevelSetObjectType::Ball && glm::distance(p, TurnHandleAt(*e)) < 0.45f) {
            grab_ = Grab::Turn;
            return;
        }
        if (IsObstacle(e->ObjectType) && glm::distance(p, ScaleHandleAt(*e)) < 0.45f) {
            grab_ = Grab::Scale;
            return;
        }
    }
    // A press on the empty field picks -1 and so clears the selection; grab_ then stays None and
    // the drag is ignored.
    doc.Select(Pick(p));
    if (const LevelSetObject* e = doc.selectedEntry()) {
        grab_ = Grab::Move;
        // Keeps the piece from jumping its centre to the pointer. A piece at (1.0, 2.0) pressed at
        // (1.3, 2.1) gets (-0.3, -0.1), and with the pointer at (2.3, 3.1) it stands at (2.0,
        // 3.0).
        grabOffset_ = glm::vec2(e->Position) - p;
    }
    Refresh();
}

// Shared by the armed click and the palette drag. A screen point outside the field is clamped into
// it, so a piece cannot be lost behind the bars.
void LevelEditor::PlaceAt(LevelSetObjectType type, glm::vec2 screen) {
    LevelSetDocument& doc = TheSession().document;
    const glm::vec2 p = glm::clamp(World(screen), FieldMin, FieldMax);
    doc.Place(type, Shift() ? p : glm::vec2(Snap(p.x, MoveStep), Snap(p.y, MoveStep)));
    // With this state the drag that follows moves the new piece, whether its events come through
    // OnDrag() or from the palette item.
    grab_ = Grab::Place;
    begun_ = true;  // placing was the change; the drag that follows is part of it
    grabOffset_ = glm::vec2(0.0f);
    Say(fmt::format("Placed: {}", TypeLabel(type)));
    Refresh();
}

// Unlike a Move drag this puts the centre right under the pointer. The test on grab_ ignores drags
// that did not start with a placement.
void LevelEditor::DragPlaced(glm::vec2 screen) {
    if (grab_ != Grab::Place) return;
    if (LevelSetObject* e = TheSession().document.Live()) {
        const glm::vec2 p = glm::clamp(World(screen), FieldMin, FieldMax);
        const glm::vec2 at = Shift() ? p : glm::vec2(Snap(p.x, MoveStep), Snap(p.y, MoveStep));
        // Only x and y follow the pointer; the entry keeps its z.
        e->Position = {at, e->Position.z};
        Refresh();
    }
}

void LevelEditor::OnDrag(engine::PointerEventData& data) {
    if (data.pointerId != 0 || grab_ == Grab::None) return;
    if (grab_ == Grab::Place) return DragPlaced(data.position);
    LevelSetDocument& doc = TheSession().document;
    if (!doc.selectedEntry()) return;
    // Begun at the first movement and not at the press, so a click that merely selects leaves no
    // change to undo.
    if (!begun_) {
        doc.Begin();  // the whole drag is one change
        begun_ = true;
    }
    // Fetched after Begin() and not before, so the changes go to the entry the document holds now.
    LevelSetObject& e = *doc.Live();
    const glm::vec2 p = World(data.position);
    const bool free = Shift();
    if (grab_ == Grab::Move) {
        const glm::vec2 at = glm::clamp(p + grabOffset_, FieldMin, FieldMax);
        e.Position = {free ? at : glm::vec2(Snap(at.x, MoveStep), Snap(at.y, MoveStep)), e.Position.z};
    } else if (grab_ == Grab::Turn) {
        const glm::vec2 d = p - glm::vec2(e.Position);
        // The handle points straight up at zero turn, where atan2 gives 90, hence the subtraction.
        // A pointer exactly to the right of the centre gives 0 - 90 = -90.
        const float angle = glm::degrees(std::atan2(d.y, d.x)) - 90.0f;
        float z = free ? angle : Snap(angle, TurnStep);
        // atan2 less 90 lies above -270 and at most 90, so one correction brings it above -180 and
        // at most 180: a pointer direction of -170 gives -260, which becomes 100.
        if (z <= -180.0f) z += 360.0f;
        e.Rotation.z = z;
    } else if (grab_ == Grab::Scale) {
        // The centre stays where it is and the corner follows the pointer, so the full size is
        // twice the distance: 1.5 to the right and 0.5 down on an unturned cube gives scale (3,
        // 1). abs() keeps it positive when the pointer crosses the centre.
        const glm::vec2 local = glm::abs(Rotate(p - glm::vec2(e.Position), -e.Rotation.z)) * 2.0f;
        // A ring takes the larger of the two for both axes and so stays a circle.
        glm::vec2 s = e.ObjectType == LevelSetObjectType::Ring ? glm::vec2(std::max(local.x, local.y)) : local;
        if (!free) s = {Snap(s.x, ScaleStep), Snap(s.y, ScaleStep)};
        // Clamped after snapping, because a pointer near the centre snaps to 0 and would leave a
        // piece with no size.
        s = glm::clamp(s, glm::vec2(0.1f), glm::vec2(20.0f));
        e.Scale = {s, e.Scale.z};
    }
    Refresh();
}

// Ends the change as well: the next drag calls Begin() anew and becomes an undo step of its own.
void LevelEditor::OnPointerUp(engine::PointerEventData&) {
    grab_ = Grab::None;
    begun_ = false;
}

void LevelEditor::Update() {
    using engine::Input;
    // While the question is open no key may edit the set or leave it, since the answer still
    // decides what happens to the unsaved changes.
    if (confirm && confirm->activeSelf()) {
        if (Input::GetKeyDown(KeyCode::Escape)) Stay();
        return;
    }
    if (Input::GetKeyDown(KeyCode::H) || Input::GetKeyDown(KeyCode::F1)) ToggleHelp();
    // Checked after the toggle, so the press that opens help stops here as well. Returning after
    // Esc keeps that same press from also clearing the selection below.
    if (help && help->activeSelf()) {
        if (Input::GetKeyDown(KeyCode::Escape)) ToggleHelp();
        return;
    }
    const bool ctrl = Ctrl();
    const bool shift = Shift();
    const bool alt = Alt();
    const float fine = shift ? 0.01f : MoveStep;
    if (ctrl && Input::GetKeyDown(KeyCode::Z)) shift ? Redo() : Undo();
    if (ctrl && Input::GetKeyDown(KeyCode::Y)) Redo();
    if (ctrl && Input::GetKeyDown(KeyCode::S)) Save();
    if (ctrl && Input::GetKeyDown(KeyCode::N)) NewSet();
    if (ctrl && Input::GetKeyDown(KeyCode::D)) shift ? DuplicateSet() : DuplicateSelected();
    if (ctrl && Input::GetKeyDown(KeyCode::Delete)) DeleteSet();
    // Without Ctrl only, as Ctrl+Delete has just deleted the whole set, and one press must not
    // take a piece of the next set too.
    if (!ctrl && (Input::GetKeyDown(KeyCode::Delete) || Input::GetKeyDown(KeyCode::Backspace))) DeleteSelected();
    // Esc drops an armed piece and the selection together.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        armed_.reset();
        TheSession().document.Select(-1);
        Refresh();
    }
    // Letters, arrows and digits act without Ctrl and Alt only, so that Alt+Up moves the set in
    // the list without also nudging the selected piece.
    if (!ctrl && !alt) {
        if (Input::GetKeyDown(KeyCode::LeftArrow)) Nudge({-fine, 0});
        if (Input::GetKeyDown(KeyCode::RightArrow)) Nudge({fine, 0});
        if (Input::GetKeyDown(KeyCode::UpArrow)) Nudge({0, fine});
        if (Input::GetKeyDown(KeyCode::DownArrow)) Nudge({0, -fine});
        if (Input::GetKeyDown(KeyCode::Q)) Turn(shift ? 1.0f : TurnStep);
        if (Input::GetKeyDown(KeyCode::E)) Turn(shift ? -1.0f : -TurnStep);
        if (Input::GetKeyDown(KeyCode::Equals)) Grow(shift ? 0.01f : ScaleStep);
        if (Input::GetKeyDown(KeyCode::Minus)) Grow(shift ? -0.01f : -ScaleStep);
        if (Input::GetKeyDown(KeyCode::P)) Play();
        if (Input::GetKeyDown(KeyCode::G)) Solve();
        if (Input::GetKeyDown(KeyCode::B)) NextBoard();
        const LevelSetObjectType keys[] = {LevelSetObjectType::Ball, LevelSetObjectType::End,
                                           LevelSetObjectType::BasicCube, LevelSetObjectType::Ring,
                                           LevelSetObjectType::SpinCubeLeft, LevelSetObjectType::SpinCubeRight};
        // Relies on the digit key codes being consecutive from Alpha1; the order of the array has
        // to match the list in the help text.
        for (int k = 0; k < 6; ++k)
            if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + k))) Arm(keys[k]);
    }
    if (alt && Input::GetKeyDown(KeyCode::UpArrow)) MoveSet(-1);
    if (alt && Input::GetKeyDown(KeyCode::DownArrow)) MoveSet(1);
    if (Input::GetKeyDown(KeyCode::PageUp)) ShowSet(TheSession().document.state().current - 1);
    if (Input::GetKeyDown(KeyCode::PageDown)) ShowSet(TheSession().document.state().current + 1);
    if (const float wheel = Input::mouseScrollDelta().y; wheel != 0.0f) {
        // Only the wheel's direction is used, so a fast flick within one frame still counts as a
        // single step.
        const float notches = wheel > 0 ? 1.0f : -1.0f;
        if (ctrl)
            Grow(notches * (shift ? 0.01f : ScaleStep));
        else
            Turn(notches * (shift ? 1.0f : TurnStep));
    }
}

// Places the markers after the frame's edits, so they sit on the piece's new position instead of
// trailing it by a frame.
void LevelEditor::LateUpdate() {
    const LevelSetObject* e = TheSession().document.selectedEntry();
    if (selection) selection->SetActive(e != nullptr);
    // The ball start gets no turn handle, and only obstacles get a scale handle; OnPointerDown()
    // applies the same two conditions, so an invisible handle cannot be grabbed.
    if (turnHandle) turnHandle->SetActive(e && e->ObjectType != LevelSetObjectType::Ball);
    if (scaleHandle) scaleHandle->SetActive(e && IsObstacle(e->ObjectType));
    if (!e) return;
    const glm::vec2 h = HalfSize(*e);
    if (selection) {
        selection->transform().SetPosition({glm::vec2(e->Position), -0.5f});
        selection->transform().SetEulerAngles({0, 0, e->Rotation.z});
        // The glow is 0.9 larger than the piece in both directions, which leaves a rim of 0.45 on
        // each side.
        selection->transform().SetLocalScale({h.x * 2.0f + 0.9f, h.y * 2.0f + 0.9f, 1.0f});
    }
    if (turnHandle) {
        turnHandle->transform().SetPosition({TurnHandleAt(*e), -0.6f});
        turnHandle->transform().SetLocalScale(glm::vec3(0.5f));
    }
    if (scaleHandle) {
        scaleHandle->transform().SetPosition({ScaleHandleAt(*e), -0.6f});
        scaleHandle->transform().SetEulerAngles({0, 0, e->Rotation.z});
        scaleHandle->transform().SetLocalScale({0.45f, 0.45f, 1.0f});
    }
}

// Takes effect at the next press on the field. Arming another type replaces the first, and Esc
// disarms.
void LevelEditor::Arm(LevelSetObjectType type) {
    armed_ = type;
    Say(fmt::format("{}: click on the field to place it (or drag it there from the palette)", TypeLabel(type)));
}

void LevelEditor::Undo() {
    LevelSetDocument& doc = TheSession().document;
    if (!doc.CanUndo()) return Say("Nothing to undo");
    doc.Undo();
    Refresh();
}

void LevelEditor::Redo() {
    LevelSetDocument& doc = TheSession().document;
    if (!doc.CanRedo()) return Say("Nothing to redo");
    doc.Redo();
    Refresh();
}

void LevelEditor::DeleteSelected() {
    LevelSetDocument& doc = TheSession().document;
    const LevelSetObject* e = doc.selectedEntry();
    if (!e) return Say("Click a piece first to select it");
    // The label is taken before the delete, because e points into the set that is about to change.
    const std::string what = TypeLabel(e->ObjectType);
    doc.DeleteSelected();
    Say(what + " deleted (Undo brings it back)");
    Refresh();
}

void LevelEditor::DuplicateSelected() {
    LevelSetDocument& doc = TheSession().document;
    const LevelSetObject* e = doc.selectedEntry();
    if (!e) return Say("Click a piece first to select it");
    // Copied out first: duplicating adds to the list e points into, which can move its entries.
    const LevelSetObjectType type = e->ObjectType;
    if (!IsObstacle(type)) return Say("A set has one ball start and one ending: move it instead");
    doc.DuplicateSelected();
    Say(fmt::format("{} copied", TypeLabel(type)));
    Refresh();
}

// Takes a step from the keys or the wheel. The ball start is left alone, as a turn means nothing
// for it.
void LevelEditor::Turn(float degrees) {
    LevelSetDocument& doc = TheSession().document;
    const LevelSetObject* e = doc.selectedEntry();
    if (!e || e->ObjectType == LevelSetObjectType::Ball) return;
    // Snapped turns land on the grid even from a free angle.
    const float z = e->Rotation.z;
    // A full step snaps the result and not the step: with 15 degree steps, a piece at 22 turned by
    // 15 would be at 37 and lands on 30. The exact comparison holds because callers pass TurnStep
    // itself or its negative; fine steps of 1 degree are added as they are.
    const float target = std::abs(degrees) == TurnStep ? Snap(z + degrees, TurnStep) : z + degrees;
    // The document is given the difference from the present angle, 8 in that example.
    doc.Turn(target - z);
    Refresh();
}

// Adds the same amount to both axes, so a wide cube gets less wide in proportion as it grows.
void LevelEditor::Grow(float by) {
    LevelSetDocument& doc = TheSession().document;
    const LevelSetObject* e = doc.selectedEntry();
    if (!e || !IsObstacle(e->ObjectType)) return;
    const glm::vec2 s(e->Scale);
    glm::vec2 to = s + glm::vec2(by);
    if (std::abs(by) == ScaleStep) to = {Snap(to.x, ScaleStep), Snap(to.y, ScaleStep)};
    // The floor of 0.1 keeps repeated shrinking from reaching zero or a negative scale.
    to = glm::max(to, glm::vec2(0.1f));
    // The document takes a factor for each axis: growing (2.0, 1.0) by 0.1 makes (2.1, 1.1),
    // passed on as (1.05, 1.1).
    doc.Grow(to / s);
    Refresh();
}

void LevelEditor::Nudge(glm::vec2 by) {
    LevelSetDocument& doc = TheSession().document;
    const LevelSetObject* e = doc.selectedEntry();
    if (!e) return;
    const glm::vec2 to = glm::clamp(glm::vec2(e->Position) + by, FieldMin, FieldMax);
    // Only the part of the step that stays in the field is passed on: from x = 4.55 a nudge of 0.1
    // is clamped to 4.6 and moves the piece by 0.05.
    doc.Move(to - glm::vec2(e->Position));
    Refresh();
}

// A set off either end of the list, or the one already shown, is ignored without a message, so the
// buttons and Page keys simply stop at the ends.
void LevelEditor::ShowSet(int set) {
    LevelSetDocument& doc = TheSession().document;
    if (set < 0 || set >= doc.setCount() || set == doc.state().current) return;
    std::string error;
    if (doc.SwitchTo(set, error)) {
        // The drawn path belongs to the set just left.
        TheSession().solution.reset();
        Say(SetLine(doc));
        Refresh();
        return;
    }
    // A refused switch is taken to mean unsaved changes: the wish is remembered here and the
    // question opened, and Confirm() or Stay() settles it.
    pendingSet_ = set;
    if (confirmText) confirmText->SetText(fmt::format("There are unsaved changes.\nSave them before showing set {}, or drop them?", set));
    if (confirm) confirm->SetActive(true);
}

// Answers the question: true saves and then shows the pending set, false drops the changes and
// shows it at once.
void LevelEditor::Confirm(bool save) {
    if (confirm) confirm->SetActive(false);
    if (!pendingSet_) return;
    const int set = *pendingSet_;
    // Cleared before anything else happens, so a second click on an answer finds nothing pending.
    pendingSet_.reset();
    LevelSetDocument& doc = TheSession().document;
    if (!save) {
        // The changes have to go first, since it was they that made the switch fail.
        doc.DropChanges();
        std::string error;
        doc.SwitchTo(set, error);
        Say("Changes dropped. " + SetLine(doc));
        TheSession().solution.reset();
        Refresh();
        return;
    }
    Save();
    // Queued after the one Save() queued and with the same delay, so it finds the result in place.
    // When the content check refused the save the document is still dirty, and the editor stays on
    // the set with its changes.
    AfterThisFrameShows([set] {  // after the save, which waits for its line to show
        LevelSetDocument& d = TheSession().document;
        std::string error;
        if (!d.dirty() && d.SwitchTo(set, error)) TheSession().solution.reset();
    });
}

// Forgets the set that was asked for; the document is left as it is.
void LevelEditor::Stay() {
    pendingSet_.reset();
    if (confirm) confirm->SetActive(false);
}

void LevelEditor::NewSet() {
    TheSession().document.NewSet();
    Say("New set: place the ball's start, the ending and the obstacles");
    Refresh();
}

void LevelEditor::DuplicateSet() {
    TheSession().document.DuplicateSet();
    Say("Set copied");
    Refresh();
}

void LevelEditor::DeleteSet() {
    TheSession().document.DeleteSet();
    Say("Set deleted (Undo brings it back; Save writes the table)");
    Refresh();
}

void LevelEditor::MoveSet(int by) {
    TheSession().document.MoveSet(by);
    Refresh();
}

void LevelEditor::NextBoard() {
    Session& session = TheSession();
    // At least 1, so the remainder below is not taken by zero when the definition lists no
    // locations. With three boards the index runs 0, 1, 2 and back to 0.
    const int boards = std::max<int>(1, static_cast<int>(session.document.definition().ArtData.Locations.size()));
    session.board = (session.board + 1) % boards;
    if (auto* stages = engine::FindObjectOfType<StagesController>()) stages->LoadStage(session.board);
    Refresh();
}

// The session holds the state and the overlay follows it.
void LevelEditor::ToggleHelp() {
    TheSession().helpShown = !TheSession().helpShown;
    if (help) help->SetActive(TheSession().helpShown);
}

// Replaces all earlier lines, and shows the new one at once for callers that return without a
// Refresh(). Where a Refresh() follows, it writes the same line again with the selected piece's
// data beneath it.
void LevelEditor::Say(const std::string& line) {
    TheSession().status = {line};
    if (status) status->SetText(line);
}

void LevelEditor::Save() {
    if (builder) {
        // Set before SaveLevel() is called, so the layout the builder reports goes into the
        // document before the queued save reads it. It captures nothing and goes through the
        // session.
        builder->onSaveLevel = [](int, const LevelSet& laidOut) { TheSession().document.AdoptLaidOut(laidOut); };
        builder->SaveLevel();
    }
    Say(TheSession().document.ChangesAPlayedSet()
            ? "Saving: the content check measures the difficulty curve, as levels play this set; this takes a while..."
            : "Saving: the content check runs...");
    // The opponent's tuning may run the solver, which takes the engine over: once the line above shows.
    AfterThisFrameShows([] {
        // Runs when the message has been seen. The result's lines replace it whether the save
        // worked or not; after a refusal they also go to stderr, where a long list can be read in
        // full.
        const auto result = TheSession().document.Save();
        TheSession().status = result.lines;
        if (!result.saved)
            for (const std::string& line : result.lines) std::fprintf(stderr, "%s\n", line.c_str());
        // The scene is loaded anew in either case, since the solver may have used the engine in
        // between.
        engine::SceneManager::LoadScene(EditorSceneIndex);
    });
}

void LevelEditor::Solve() {
    Say("Solving: flying the launches in range...");
    AfterThisFrameShows([] {
        Session& session = TheSession();
        // A copy, so the solver works on a set of its own while the engine is in its hands.
        const LevelSet set = session.document.set();
        const ShotSolver::Plan plan = ShotSolver::Solve(set);
        // Dropped before the outcome is known, so that a failed solve does not leave an older path
        // on the field.
        session.solution.reset();
        if (!plan.solved()) {
            session.status = {fmt::format("No launch in range scores in set {} ({} launches flown)",
                                          session.document.state().current, plan.trials)};
        } else {
            Session::Solution solution;
            solution.set = session.document.state().current;
            solution.start = glm::vec2(set.GetFirstObject(LevelSetObjectType::Ball)->Position);
            // The first launch found stands for all; the status line gives how many there were.
            solution.force = plan.forces.front();
            solution.path = ShotSolver::Path(set, solution.force, plan.launchStep);
            // A force of (3000, 4000) reads as force 5000 of 9000 at 53 degrees.
            session.status = {fmt::format("Solved: launch ({:.0f}, {:.0f}), force {:.0f} of 9000, {:.0f} degrees; "
                                          "{} scoring launch(es) found in {} flown",
                                          solution.force.x, solution.force.y, glm::length(solution.force),
                                          glm::degrees(std::atan2(solution.force.y, solution.force.x)),
                                          plan.forces.size(), plan.trials)};
            session.solution = std::move(solution);
        }
        engine::SceneManager::LoadScene(EditorSceneIndex);
    });
}

// Starts a try from the sets as they are now, unsaved changes included, without touching the
// document: all changes below are made to a copy of its definition.
void LevelEditor::Play() {
    Session& session = TheSession();
    LevelSetDocument& doc = session.document;
    const int current = doc.state().current;
    const LevelSet set = doc.set();
    if (!set.GetFirstObject(LevelSetObjectType::Ball) || !set.GetFirstObject(LevelSetObjectType::End))
        return Say("A set needs a ball start and an ending to be played");
    // A level of the set's own mode when a row plays it, Lives otherwise; the set is its only round.
    auto definition = std::make_shared<GameDefinition>(doc.definition());
    // The copied definition carries the sets as last read or saved; this puts the edited list in,
    // so that the index current is valid in it.
    definition->LevelSetsData.LevelSets = doc.state().sets;
    auto& rows = definition->LevelsData.dataArray;
    const int origin = doc.state().origin[static_cast<std::size_t>(current)];
    int row = -1;
    // Stops at the first row that plays the set. The search uses origin, because the rows still
    // count sets by the table's old order; a new set matches no row.
    for (int r = 0; r < static_cast<int>(rows.size()) && row < 0; ++r)
        if (origin >= 0 && std::count(rows[r].objectset.begin(), rows[r].objectset.end(), origin)) row = r;
    // A set no row plays gets a row of its own at the end of the copied table.
    if (row < 0) {
        rows.push_back({});
        row = static_cast<int>(rows.size()) - 1;
        rows[row].gamemode = GameMode::Lives;
        rows[row].limit = 5;
        rows[row].level = row;
    }
    // Taken only now, because the push_back above may move the rows and leave an earlier reference
    // dangling.
    LevelsData& level = rows[static_cast<std::size_t>(row)];
    level.rewardcoins = level.rewardpieces = 0;  // a try pays nothing
    // From here on the row uses the edited list's numbering. Versus gets the set twice and the
    // other modes once.
    level.objectset = level.gamemode == GameMode::Versus ? std::vector<int>{current, current} : std::vector<int>{current};
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    auto& game = Game::CurrentGame();
    // The game's state is set after the definition is in place, because row is an index into that
    // definition's table.
    game.CurrentLevelIndex = row;
    game.CurrentRound = 0;
    game.LevelData = level;
    // One copy of the set for each entry of objectset, so the two lists stay of equal length.
    game.LevelsSetData.assign(level.objectset.size(), set);
    // Must be set before the scene loads, as the hook that adds BackToEditor looks at it then.
    session.playing = true;
    engine::SceneManager::LoadScene(PlaySceneIndex);
}

// Clears the old drawing first and then draws only if the solution belongs to the set shown, so
// switching sets also wipes the path. The drawing hangs below pathRoot, and everything there is
// removed.
void LevelEditor::DrawPath() {
    if (!pathRoot) return;
    for (engine::Transform* child : pathRoot->transform().children()) engine::Destroy(child->gameObject());
    const auto& solution = TheSession().solution;
    if (!solution || solution->set != TheSession().document.state().current) return;
    // Every second point gets a dot: a path of 100 points is drawn with 50.
    for (std::size_t i = 0; i < solution->path.size(); i += 2) {
        GameObject& dot = GameObject::Create("PathDot", &pathRoot->transform());
        dot.transform().SetPosition({solution->path[i], -0.4f});
        dot.transform().SetLocalScale(glm::vec3(0.22f));
        auto& sprite = dot.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = PlayArt::Ball();
        sprite.color = {1.0f, 1.0f, 1.0f, 0.85f};
        sprite.sortingOrder = 35;
    }
    // The force as an arrow from the start: its length grows with the force, 3 units at the most.
    GameObject& arrow = GameObject::Create("LaunchForce", &pathRoot->transform());
    // A force of 4500 gives an arrow 1.5 units long.
    const float length = 3.0f * glm::length(solution->force) / 9000.0f;
    arrow.transform().SetPosition({solution->start, -0.45f});
    // The strip's length runs along its y axis, so it points up when unturned, and 90 is taken off
    // the force's angle: a launch straight to the right is drawn at -90.
    arrow.transform().SetEulerAngles({0, 0, glm::degrees(std::atan2(solution->force.y, solution->force.x)) - 90.0f});
    arrow.transform().SetLocalScale({0.35f, length, 1.0f});
    auto& strip = arrow.AddComponent<engine::SpriteRenderer>();
    strip.sprite = PlayArt::Strip();
    strip.color = {1.0f, 0.35f, 0.3f, 0.95f};
    strip.sortingOrder = 36;
}

// Brings the scene in line with the document and the session; every edit ends here. It lays the
// whole set out again instead of moving single objects, so undo, a drag and a change of set all
// take the same path.
void LevelEditor::Refresh() {
    Session& session = TheSession();
    LevelSetDocument& doc = session.document;
    // Goes into the definition the builder already points to, and has to come before LoadLevel(),
    // which reads from it.
    session.view->LevelSetsData.LevelSets = doc.state().sets;
    if (builder) {
        builder->CurrentLevel = doc.state().current;
        builder->LoadLevel();
    }
    // Sets count from 0, so a table of 12 shows "Set 3 of 0-11".
    if (setLabel) setLabel->SetText(fmt::format("Set {} of 0-{}", doc.state().current, doc.setCount() - 1));
    if (saveLabel) saveLabel->SetText(doc.dirty() ? "Save *" : "Save");
    if (status) {
        std::string piece;
        if (const LevelSetObject* e = doc.selectedEntry())
            piece = fmt::format("{}: at ({:.2f}, {:.2f}), turned {:.1f}, scale ({:.2f}, {:.2f})", TypeLabel(e->ObjectType),
                                e->Position.x, e->Position.y, e->Rotation.z, e->Scale.x, e->Scale.y);
        // As many of the lines as the box holds; the rest are counted (the terminal has them all).
        const float room = status->rectTransform().rect().height;
        // Tries all the lines first and takes one off until the text fits. The height can only be
        // measured once the text is set, hence the SetText() in each round. At zero lines the loop
        // ends whatever the height, which also keeps the unsigned counter from wrapping below 0.
        for (std::size_t shown = session.status.size();; --shown) {
            std::string text;
            for (std::size_t i = 0; i < shown; ++i) text += (i ? "\n" : "") + session.status[i];
            if (shown < session.status.size())
                text += fmt::format("\n... and {} more (printed in the terminal)", session.status.size() - shown);
            // The selected piece's line is added in every round and counts towards the height, so
            // it stays visible when status lines are dropped.
            if (!piece.empty()) text += (text.empty() ? "" : "\n") + piece;
            status->SetText(text);
            if (shown == 0 || status->preferredHeight() <= room) break;
        }
    }
    DrawPath();
}

// ---- opening

LevelSetDocument& EditorDocument() { return TheSession().document; }
const std::vector<std::string>& EditorStatus() { return TheSession().status; }

// Prepares the editor without showing it: the scene is registered here, and loading it is left to
// the caller. Returns false with the reason in error when the table cannot be read or the wanted
// set cannot be shown.
bool OpenEditor(const std::filesystem::path& dataDir, std::optional<int> set, std::string& error) {
    Session& session = TheSession();
    if (!session.document.Open(dataDir)) {
        error = fmt::format("There is no level-set table to edit: {} cannot be read", (dataDir / "levelsets.json").string());
        return false;
    }
    if (set) {
        std::string switchError;
        if (!session.document.SwitchTo(*set, switchError)) {
            error = switchError;
            return false;
        }
    }
    session.status.clear();
    // Problems do not keep the editor from opening, since it is the place to mend them; they are
    // listed in the status box.
    if (!session.document.problems().empty()) {
        session.status.push_back(fmt::format("The content check finds {} problem(s); saving is refused until they are "
                                             "mended:",
                                             session.document.problems().size()));
        for (const std::string& line : session.document.problems()) session.status.push_back(line);
    } else {
        session.status.push_back("H or F1: how to use the editor");
    }
    // Leftovers of an earlier opening would otherwise show a path for a different table, or send
    // an ordinary level back to the editor.
    session.solution.reset();
    session.playing = false;
    RegisterEditorBallMarker();
    engine::SceneManager::Register(EditorSceneIndex, "Editor", [](engine::Scene&) { BuildEditorScene(); });
    // The hook stays for the rest of the program, so it is added once, however often the editor is
    // opened; a second one would put two BackToEditor objects into a level.
    static bool listening = false;
    if (!listening) {
        listening = true;
        engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
            // Sees every scene that loads, and acts only on the play scene and only for a level
            // started by Play().
            if (scene.buildIndex() == PlaySceneIndex && TheSession().playing)
                GameObject::Create("BackToEditor").AddComponent<BackToEditor>();
        });
    }
    return true;
}

}  // namespace quobble
