#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelSetObjectType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quobble {

class LevelBuilder;
class LevelSetDocument;

// The editor's hands: the mouse on the field (place, select, move, turn and scale by handles),
// the wheel and the keys, the buttons of the bars. It shows the document's current set through
// the LevelBuilder and re-lays it out after every change.
class LevelEditor : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    engine::Ref<LevelBuilder> builder;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::ui::Text> setLabel;
    engine::Ref<engine::ui::Text> saveLabel;  // "Save *" while there are unsaved changes
    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::GameObject> help;
    engine::Ref<engine::GameObject> confirm;
    engine::Ref<engine::ui::Text> confirmText;
    engine::Ref<engine::GameObject> selection;     // outline of the selected entry
    engine::Ref<engine::GameObject> turnHandle;
    engine::Ref<engine::GameObject> scaleHandle;
    engine::Ref<engine::GameObject> pathRoot;      // the drawn winning launch

    // Snapping steps; a held Shift key places freely.
    static constexpr float MoveStep = 0.1f;
    static constexpr float TurnStep = 15.0f;
    static constexpr float ScaleStep = 0.1f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    // The actions of the buttons and keys.
    void Arm(LevelSetObjectType type);           // the next press on the field places one
    void PlaceAt(LevelSetObjectType type, glm::vec2 screen);  // a palette drag arriving on the field
    void DragPlaced(glm::vec2 screen);
    void Undo();
    void Redo();
    void DeleteSelected();
    void DuplicateSelected();
    void Turn(float degrees);
    void Grow(float by);
    void Nudge(glm::vec2 by);
    void ShowSet(int set);  // asks first when there are unsaved changes
    void NewSet();
    void DuplicateSet();
    void DeleteSet();
    void MoveSet(int by);
    void NextBoard();
    void ToggleHelp();
    void Save();   // the set through LevelBuilder::SaveLevel into the tables
    void Solve();  // the shot solver; draws the winning launch
    void Play();   // plays the set with the player's own controls; Esc comes back
    void Confirm(bool save);  // the unsaved-changes question: save, or drop them
    void Stay();

    void Say(const std::string& line);
    // Re-lays the set out and refreshes the labels after a change.
    void Refresh();

private:
    enum class Grab { None, Move, Turn, Scale, Place };
    glm::vec2 World(glm::vec2 screen) const;
    int Pick(glm::vec2 world) const;
    void DrawPath();

    Grab grab_ = Grab::None;
    bool begun_ = false;
    glm::vec2 grabOffset_{0.0f};
    std::optional<LevelSetObjectType> armed_;
    std::optional<int> pendingSet_;
};

}  // namespace quobble
