#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/GameDefinition.h"
#include "core/LevelSet.h"

namespace quobble {

// What the level editor works on: the level sets of one content folder, the set being edited and
// its selected entry, with undo and redo of every change, and saving back into the folder's
// tables once the content check passes.
class LevelSetDocument {
public:
    struct State {
        std::vector<LevelSet> sets;
        std::vector<int> origin;  // per set: its index in the table as last read or saved, -1 when new
        int current = 0;          // the set being edited
        int selected = -1;        // its selected entry, -1: none
    };

    // Reads the folder. Its check problems, if any, stay in problems(): the editor opens with
    // them and every save is refused until they are mended. False when there is nothing to edit
    // (levelsets.json cannot be read at all).
    bool Open(const std::filesystem::path& dataDir);
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::vector<std::string>& problems() const { return problems_; }
    // The tables as last read or saved (the level table tells which sets Versus rows play).
    const GameDefinition& definition() const { return definition_; }

    const State& state() const { return state_; }
    const LevelSet& set() const { return state_.sets[static_cast<std::size_t>(state_.current)]; }
    int setCount() const { return static_cast<int>(state_.sets.size()); }
    const LevelSetObject* selectedEntry() const;
    // Unsaved changes anywhere.
    bool dirty() const;

    // Every change below can be undone. A gesture (a drag) is one change: Begin() once, then
    // Live() for each step.
    void Begin();
    LevelSetObject* Live();  // the selected entry, nullptr when none
    void Select(int entry);  // not a change
    // Places a new entry (the ball's start and the ending move instead when the set has one) and
    // selects it. Answers its index.
    int Place(LevelSetObjectType type, glm::vec2 at);
    // The current set becomes `set`, as one change when it differs.
    void Adopt(const LevelSet& set);
    // The current set as SaveLevel gathered it from the laid-out objects (in entry order, at one
    // decimal): an entry whose object shows it where it stands keeps its value as it is, so that
    // saving does not round what was not moved; an entry the builder does not lay out (a second
    // ball start, a type with no template) stays.
    void AdoptLaidOut(const LevelSet& gathered);
    void DeleteSelected();
    void DuplicateSelected();
    // Nudges, turns and grows the selected entry.
    void Move(glm::vec2 by);
    void Turn(float degrees);
    void Grow(glm::vec2 factor);

    void NewSet();
    void DuplicateSet();
    void DeleteSet();
    void MoveSet(int by);  // up (-1) or down (+1) the list

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // Switching to another set: refused (false) while there are unsaved changes, until
    // DropChanges(); `set` outside the list is refused with a line in `error`.
    bool SwitchTo(int set, std::string& error);
    void DropChanges();

    // The opponent's tuning for every changed set a Versus row plays, from the shot solver. The
    // solver takes the engine over: the editor rebuilds its scene afterwards. Answers a line per
    // set it could not tune (no launch in range scores).
    std::vector<std::string> TuneOpponents();

    struct SaveResult {
        bool saved = false;
        std::vector<std::string> lines;  // why not, or what was written
    };
    // Rounds what changed to one decimal, runs the content check on the tables as they would be
    // written and writes them atomically only when it passes; a refused or failed save writes
    // nothing and keeps the editor's state.
    SaveResult Save();

    // Whether level rows (Versus rows) play a set, by its index in the table as read.
    bool PlayedByALevel(int set) const;
    bool PlayedInVersus(int set) const;
    // Whether a set that levels play has changed: saving then measures the difficulty curve.
    bool ChangesAPlayedSet() const;

private:
    void Push();
    State& Edit();

    std::filesystem::path dataDir_;
    std::vector<std::string> problems_;
    GameDefinition definition_;
    std::string setsText_;    // levelsets.json as read or saved
    std::string levelsText_;  // levels.json
    std::vector<LevelSet> readSets_;
    State state_;
    std::vector<State> undo_;
    std::vector<State> redo_;
};

}  // namespace quobble
