/*
 * Keeps the level editor's sets, their table origins and the selection in one State value, so undo
 * and redo swap whole snapshots. readSets_, setsText_ and levelsText_ hold the tables as last read
 * or saved; the origin index ties an edited set to its row there, and comparing the two tells what
 * changed. Edits check their input first, then push a snapshot, then write into state_. Save
 * rounds, tunes the opponents, renumbers the level rows and checks the resulting texts before
 * writing, and puts the old state back when a step refuses. Open must run first, since set()
 * indexes without a check.
 */
#include "content/editor/LevelSetDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/SaveFile.h"
#include "content/ContentCheck.h"
#include "content/editor/OpponentTuning.h"
#include "core/LevelSetTable.h"
#include "playfield/LevelBuilder.h"

namespace quobble {
namespace {

constexpr std::size_t MaxTableBytes = 16u << 20;
// Each step holds a full copy of the sets, so the history is capped; past 500 the oldest snapshot
// is dropped.
constexpr std::size_t MaxUndo = 500;

// The error text is dropped here: Open judges by whether its text came back empty.
std::string ReadText(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    SaveFile::Read(path, MaxTableBytes, text, error);
    return text;
}

// A new set starts with the ball at rest on the floor and the ending clear of the HUD.
LevelSet FreshSet() {
    LevelSet set;
    set.LevelSetObjects.push_back({LevelSetObjectType::Ball, {-2.0f, -7.6f, 0.0f}});
    set.LevelSetObjects.push_back({LevelSetObjectType::End, {1.5f, -2.0f, 0.0f}});
    return set;
}

glm::vec3 Rounded(glm::vec3 v) {
    return {LevelBuilder::Rounded(v.x), LevelBuilder::Rounded(v.y), LevelBuilder::Rounded(v.z)};
}

}  // namespace

bool LevelSetDocument::Open(const std::filesystem::path& dataDir) {
    dataDir_ = dataDir;
    problems_ = CheckContent(dataDir, {}, false);  // the curve is checked when a save could move it
    // Level rows are needed beside the sets, because they say by index which sets are played and
    // which of them in Versus.
    ReadGameDefinition(dataDir, {}, definition_);
    setsText_ = ReadText(dataDir / "levelsets.json");
    levelsText_ = ReadText(dataDir / "levels.json");
    readSets_ = definition_.LevelSetsData.LevelSets;
    state_ = {};
    state_.sets = readSets_;
    // Right after a read, position and origin agree: a table of three sets gives {0, 1, 2}. sets
    // and origin must stay the same length from here on, so an insert, erase or swap in one is
    // repeated in the other.
    for (int i = 0; i < static_cast<int>(readSets_.size()); ++i) state_.origin.push_back(i);
    undo_.clear();
    redo_.clear();
    // At least one set must exist, because current is 0 here and set() indexes with it directly.
    // The fresh set has origin -1 and no counterpart in readSets_, so the document counts as dirty
    // from the start.
    if (state_.sets.empty()) {
        // An empty table still gets a set to work on.
        state_.sets.push_back(FreshSet());
        state_.origin.push_back(-1);
    }
    return !setsText_.empty();
}

// The pointer leads into state_, so fetch it again after an edit that inserts, erases or swaps the
// state.
const LevelSetObject* LevelSetDocument::selectedEntry() const {
    const auto& entries = set().LevelSetObjects;
    if (state_.selected < 0 || state_.selected >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(state_.selected)];
}

// The size test comes first so that readSets_[i] is in range below. The origin test catches
// reordering: swapping two identical sets is still a change, because level rows refer to sets by
// index.
bool LevelSetDocument::dirty() const {
    if (state_.sets.size() != readSets_.size()) return true;
    for (std::size_t i = 0; i < state_.sets.size(); ++i)
        if (state_.origin[i] != static_cast<int>(i) || !LevelSetTable::SameSet(state_.sets[i], readSets_[i])) return true;
    return false;
}

// Takes an index into the table as read, so callers pass a set's origin, not its place in the
// edited list.
bool LevelSetDocument::PlayedByALevel(int set) const {
    for (const LevelsData& row : definition_.LevelsData.dataArray)
        if (std::find(row.objectset.begin(), row.objectset.end(), set) != row.objectset.end()) return true;
    return false;
}

// Compares by origin rather than by place, so a set that merely moved in the list does not count.
// New sets, with origin -1, are skipped because no row read from the table can refer to them.
bool LevelSetDocument::ChangesAPlayedSet() const {
    for (std::size_t i = 0; i < state_.sets.size(); ++i) {
        const int o = state_.origin[i];
        if (o >= 0 && o < static_cast<int>(readSets_.size()) && PlayedByALevel(o) &&
            !LevelSetTable::SameSet(state_.sets[i], readSets_[static_cast<std::size_t>(o)]))
            return true;
    }
    return false;
}

bool LevelSetDocument::PlayedInVersus(int set) const {
    for (const LevelsData& row : definition_.LevelsData.dataArray)
        if (row.gamemode == GameMode::Versus && std::find(row.objectset.begin(), row.objectset.end(), set) != row.objectset.end())
            return true;
    return false;
}

// Must run before the change, since it stores state_ as it stands. A new change also ends the redo
// branch, whose snapshots no longer follow from the present state.
void LevelSetDocument::Push() {
    undo_.push_back(state_);
    if (undo_.size() > MaxUndo) undo_.erase(undo_.begin());
    redo_.clear();
}

// The snapshot is taken on the call itself, so checks that may refuse an edit belong before it;
// otherwise a refused edit would leave an undo step that does nothing.
LevelSetDocument::State& LevelSetDocument::Edit() {
    Push();
    return state_;
}

void LevelSetDocument::Begin() { Push(); }

// Takes no snapshot: writes through this pointer are undoable only as part of the last Begin or
// Push. That is what makes a long drag a single step.
LevelSetObject* LevelSetDocument::Live() {
    auto& entries = state_.sets[static_cast<std::size_t>(state_.current)].LevelSetObjects;
    if (state_.selected < 0 || state_.selected >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(state_.selected)];
}

void LevelSetDocument::Select(int entry) {
    const int count = static_cast<int>(set().LevelSetObjects.size());
    state_.selected = entry >= 0 && entry < count ? entry : -1;
}

int LevelSetDocument::Place(LevelSetObjectType type, glm::vec2 at) {
    State& s = Edit();
    auto& entries = s.sets[static_cast<std::size_t>(s.current)].LevelSetObjects;
    const bool single = type == LevelSetObjectType::Ball || type == LevelSetObjectType::End;
    const auto first = std::find_if(entries.begin(), entries.end(), [type](const auto& e) { return e.ObjectType == type; });
    if (single && first != entries.end()) {
        // Only the first counts: move it rather than add one that would be ignored.
        first->Position = {at, first->Position.z};
        s.selected = static_cast<int>(first - entries.begin());
        return s.selected;
    }
    LevelSetObject entry{type, {at, 0.0f}};
    if (type == LevelSetObjectType::SpinCubeLeft || type == LevelSetObjectType::SpinCubeRight)
        entry.Scale = {2.5f, 0.4f, 1.0f};  // a windmill
    else if (type == LevelSetObjectType::Ring)
        entry.Scale = {0.9f, 0.9f, 1.0f};
    // The table lists the ball's start first and the ending last, obstacles between.
    auto at_ = entries.end();
    if (type == LevelSetObjectType::Ball)
        at_ = entries.begin();
    else if (type != LevelSetObjectType::End)
        at_ = std::find_if(entries.begin(), entries.end(),
                           [](const auto& e) { return e.ObjectType == LevelSetObjectType::End; });
    // For entries Ball, Ring, End a new obstacle goes in at index 2 and End shifts to 3. Without
    // an ending, the search yields the end of the list and the obstacle is appended. insert
    // invalidates the old iterators, so the index comes from the returned one.
    const auto placed = entries.insert(at_, entry);
    s.selected = static_cast<int>(placed - entries.begin());
    return s.selected;
}

void LevelSetDocument::Adopt(const LevelSet& set) {
    if (LevelSetTable::SameSet(set, this->set())) return;
    State& s = Edit();
    s.sets[static_cast<std::size_t>(s.current)] = set;
    // The new set may have fewer entries; Select drops the selection to -1 if its index no longer
    // exists.
    Select(s.selected);
}

// Walks the set's entries and the gathered ones side by side, where next advances only for entries
// that are laid out. With Ball, Ring, Ball, End in the set, gathered holds Ball, Ring, End: the
// second Ball is passed over and End still meets End.
void LevelSetDocument::AdoptLaidOut(const LevelSet& gathered) {
    LevelSet set = this->set();
    // Angles match across full turns: -90 and 270 differ by 360, which fmod makes 0, and 359.98
    // against 0 passes the upper test. The 0.05 margin is half a step at one decimal.
    const auto sameAngle = [](float a, float b) {
        const float d = std::fmod(std::abs(a - b), 360.0f);
        return d < 0.05f || d > 359.95f;
    };
    bool ballLaid = false;
    bool endLaid = false;
    std::size_t next = 0;
    for (LevelSetObject& entry : set.LevelSetObjects) {
        // What LevelBuilder::LoadLevel lays out: the first ball start, the first ending, obstacles.
        const bool ball = entry.ObjectType == LevelSetObjectType::Ball;
        const bool end = entry.ObjectType == LevelSetObjectType::End;
        bool laid = LevelBuilder::MappedObjectType(entry.ObjectType) >= 0;
        if (ball || end) {
            bool& first = ball ? ballLaid : endLaid;
            laid = !first;
            first = true;
        }
        if (!laid) continue;
        if (next >= gathered.LevelSetObjects.size()) break;
        const LevelSetObject& shown = gathered.LevelSetObjects[next++];
        if (shown.ObjectType != entry.ObjectType) {  // not this set's layout: take it as shown
            // The tuning is carried over from the current set, so taking the layout as shown does
            // not replace it.
            LevelSet as = gathered;
            as.AiData = set.AiData;
            return Adopt(as);
        }
        // The stored value is rounded before comparing, since the shown one already is; a stored
        // value with more decimals would otherwise look moved. Scale is left out for the ball and
        // the ending.
        const bool unmoved = Rounded(entry.Position) == shown.Position &&
                             sameAngle(LevelBuilder::Rounded(entry.Rotation.x), shown.Rotation.x) &&
                             sameAngle(LevelBuilder::Rounded(entry.Rotation.y), shown.Rotation.y) &&
                             sameAngle(LevelBuilder::Rounded(entry.Rotation.z), shown.Rotation.z) &&
                             (ball || end || Rounded(entry.Scale) == shown.Scale);
        if (!unmoved) {
            entry.Position = shown.Position;
            entry.Rotation = shown.Rotation;
            if (!ball && !end) entry.Scale = shown.Scale;
        }
    }
    // Adopt compares once more, so a layout in which nothing moved adds no undo step.
    Adopt(set);
}

void LevelSetDocument::DeleteSelected() {
    if (!selectedEntry()) return;
    State& s = Edit();
    auto& entries = s.sets[static_cast<std::size_t>(s.current)].LevelSetObjects;
    entries.erase(entries.begin() + s.selected);
    s.selected = -1;
}

void LevelSetDocument::DuplicateSelected() {
    const LevelSetObject* entry = selectedEntry();
    // A second ball start or ending would be ignored, so these are not duplicated.
    if (!entry || entry->ObjectType == LevelSetObjectType::Ball || entry->ObjectType == LevelSetObjectType::End) return;
    LevelSetObject copy = *entry;
    copy.Position += glm::vec3(0.5f, -0.5f, 0.0f);
    State& s = Edit();
    auto& entries = s.sets[static_cast<std::size_t>(s.current)].LevelSetObjects;
    entries.insert(entries.begin() + s.selected + 1, copy);
    s.selected += 1;
}

void LevelSetDocument::Move(glm::vec2 by) {
    if (!selectedEntry()) return;
    Push();
    Live()->Position += glm::vec3(by, 0.0f);
}

void LevelSetDocument::Turn(float degrees) {
    if (!selectedEntry()) return;
    Push();
    float& z = Live()->Rotation.z;
    // fmod keeps the sign, so the angle stays strictly between -360 and 360: -350 turned by -20
    // gives -10.
    z = std::fmod(z + degrees, 360.0f);
}

void LevelSetDocument::Grow(glm::vec2 factor) {
    if (!selectedEntry()) return;
    Push();
    glm::vec3& scale = Live()->Scale;
    // The clamp keeps a zero or negative factor from collapsing or flipping the entry, and stops
    // growth at 20: 10 times 3 gives 20.
    scale.x = std::clamp(scale.x * factor.x, 0.1f, 20.0f);
    scale.y = std::clamp(scale.y * factor.y, 0.1f, 20.0f);
}

void LevelSetDocument::NewSet() {
    State& s = Edit();
    s.sets.push_back(FreshSet());
    s.origin.push_back(-1);
    s.current = static_cast<int>(s.sets.size()) - 1;
    s.selected = -1;
}

void LevelSetDocument::DuplicateSet() {
    State& s = Edit();
    LevelSet copy = s.sets[static_cast<std::size_t>(s.current)];
    s.sets.insert(s.sets.begin() + s.current + 1, std::move(copy));
    // The copy counts as new, so level rows go on playing the original. Duplicating set 1 of three
    // gives origins {0, 1, -1, 2}.
    s.origin.insert(s.origin.begin() + s.current + 1, -1);
    s.current += 1;
    s.selected = -1;
}

void LevelSetDocument::DeleteSet() {
    if (state_.sets.size() <= 1) return;  // the editor always has a set to show
    State& s = Edit();
    s.sets.erase(s.sets.begin() + s.current);
    s.origin.erase(s.origin.begin() + s.current);
    // Deleting the last of three sets leaves current at 2, which becomes 1; deleting an earlier
    // one keeps the index and shows the set that followed.
    s.current = std::min(s.current, static_cast<int>(s.sets.size()) - 1);
    s.selected = -1;
}

void LevelSetDocument::MoveSet(int by) {
    const int to = state_.current + by;
    if (to < 0 || to >= setCount()) return;
    State& s = Edit();
    std::swap(s.sets[static_cast<std::size_t>(s.current)], s.sets[static_cast<std::size_t>(to)]);
    // The origin travels with its set, which lets Save point the level rows at the new place.
    std::swap(s.origin[static_cast<std::size_t>(s.current)], s.origin[static_cast<std::size_t>(to)]);
    s.current = to;
}

void LevelSetDocument::Undo() {
    if (undo_.empty()) return;
    // The snapshot includes current and selected, so undo also returns to the set and entry being
    // edited at the time. state_ is moved from here and refilled at once.
    redo_.push_back(std::move(state_));
    state_ = std::move(undo_.back());
    undo_.pop_back();
}

void LevelSetDocument::Redo() {
    if (redo_.empty()) return;
    undo_.push_back(std::move(state_));
    state_ = std::move(redo_.back());
    redo_.pop_back();
}

bool LevelSetDocument::SwitchTo(int set, std::string& error) {
    if (set < 0 || set >= setCount()) {
        error = fmt::format("There is no level set {}: the table has sets 0 to {}", set, setCount() - 1);
        return false;
    }
    // Asking for the current set succeeds even with unsaved changes, as nothing would be lost.
    if (set == state_.current) return true;
    if (dirty()) {
        error = "There are unsaved changes";
        return false;
    }
    state_.current = set;
    state_.selected = -1;
    undo_.clear();
    redo_.clear();
    return true;
}

void LevelSetDocument::DropChanges() {
    const int keep = state_.current;
    state_ = {};
    state_.sets = readSets_;
    for (int i = 0; i < static_cast<int>(readSets_.size()); ++i) state_.origin.push_back(i);
    if (state_.sets.empty()) {
        state_.sets.push_back(FreshSet());
        state_.origin.push_back(-1);
    }
    // The edited set may have been new: with five sets read and current at 5, this falls back to
    // 4.
    state_.current = std::clamp(keep, 0, setCount() - 1);
    undo_.clear();
    redo_.clear();
}

// Writes tunings straight into state_ without a snapshot; Save keeps its own copy to return to if
// a line comes back.
std::vector<std::string> LevelSetDocument::TuneOpponents() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < state_.sets.size(); ++i) {
        const int o = state_.origin[i];
        if (o < 0 || !PlayedInVersus(o)) continue;
        LevelSet& set = state_.sets[i];
        if (o < static_cast<int>(readSets_.size()) && LevelSetTable::SameSet(set, readSets_[static_cast<std::size_t>(o)]))
            continue;
        // A tuning that still scores at every moment of its wait stays as it is; a new aim replaces
        // it only when it scores more often.
        const int hits = set.AiData ? OpponentHits(set, *set.AiData) : 0;
        // Five is the most OpponentHits can answer, one for each moment it tries.
        if (hits == 5) continue;
        if (auto tuning = TuneOpponent(set)) {
            // A set scoring at 2 moments takes a tuning that scores at 3, but keeps its own
            // against another 2. When no tuning is found, a set that still scores at some moment
            // is left alone without a complaint.
            if (OpponentHits(set, *tuning) > hits) set.AiData = *tuning;
        } else if (hits == 0)
            lines.push_back(fmt::format("Level set {} is played in Versus and no launch in range scores: the opponent "
                                        "cannot be tuned",
                                        i));
    }
    return lines;
}

LevelSetDocument::SaveResult LevelSetDocument::Save() {
    SaveResult result;
    // What is saved is what a fresh load shows: the changed entries at one decimal. Entries the
    // edit did not touch keep the values the table has.
    State rounded = state_;
    for (std::size_t i = 0; i < rounded.sets.size(); ++i) {
        const int o = rounded.origin[i];
        const LevelSet* old = o >= 0 && o < static_cast<int>(readSets_.size()) ? &readSets_[static_cast<std::size_t>(o)] : nullptr;
        auto& entries = rounded.sets[i].LevelSetObjects;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            LevelSetObject& entry = entries[k];
            if (old && k < old->LevelSetObjects.size() && LevelSetTable::SameEntry(entry, old->LevelSetObjects[k])) continue;
            entry.Position = Rounded(entry.Position);
            entry.Rotation = Rounded(entry.Rotation);
            entry.Scale = Rounded(entry.Scale);
        }
    }
    const State before = state_;
    // Tuning and the played-set test both read state_, so the rounded sets go in first; the
    // refusals below restore before.
    state_ = rounded;
    result.lines = TuneOpponents();
    if (!result.lines.empty()) {
        state_ = before;
        result.lines.insert(result.lines.begin(), "Not saved:");
        return result;
    }

    const std::string setsText = LevelSetTable::WriteLevelSets(setsText_, readSets_, state_.sets, state_.origin);
    // Maps old index to new, with -1 for a deleted set. Deleting set 0 of three leaves origins {1,
    // 2} and gives {-1, 0, 1}, from which the level rows are renumbered.
    std::vector<int> newIndex(readSets_.size(), -1);
    for (std::size_t i = 0; i < state_.origin.size(); ++i)
        if (const int o = state_.origin[i]; o >= 0 && o < static_cast<int>(newIndex.size()) && newIndex[static_cast<std::size_t>(o)] < 0)
            newIndex[static_cast<std::size_t>(o)] = static_cast<int>(i);
    std::string problem;
    const auto levelsText = LevelSetTable::RenumberRounds(levelsText_, newIndex, problem);
    if (!levelsText) {
        state_ = before;
        result.lines = {"Not saved:", problem};
        return result;
    }
    // The difficulty curve is measured on the whole table, which takes a while: only a change to a
    // set that levels play can move it.
    const bool curve = ChangesAPlayedSet();
    ContentTexts replaced{{"levelsets.json", setsText}, {"levels.json", *levelsText}};
    std::vector<std::string> problems = CheckContent(dataDir_, replaced, curve);
    if (!problems.empty()) {
        state_ = before;
        result.lines = {"Not saved: the content check found " + std::to_string(problems.size()) + " problem(s):"};
        result.lines.insert(result.lines.end(), problems.begin(), problems.end());
        return result;
    }

    // Each table is replaced atomically; should the second fail, the first goes back as it was.
    std::string error;
    const bool levelsChanged = *levelsText != levelsText_;
    if (levelsChanged && !SaveFile::WriteAtomicallyNow(dataDir_ / "levels.json", *levelsText, error)) {
        state_ = before;
        result.lines = {"Not saved: " + error};
        return result;
    }
    if (!SaveFile::WriteAtomicallyNow(dataDir_ / "levelsets.json", setsText, error)) {
        std::string ignored;
        if (levelsChanged) SaveFile::WriteAtomicallyNow(dataDir_ / "levels.json", levelsText_, ignored);
        state_ = before;
        result.lines = {"Not saved: " + error};
        return result;
    }
    setsText_ = setsText;
    levelsText_ = *levelsText;
    readSets_ = state_.sets;
    // The saved order is the new baseline, so origins return to 0, 1, 2 and so on; together with
    // the new readSets_ this makes dirty() false.
    for (int i = 0; i < static_cast<int>(state_.origin.size()); ++i) state_.origin[static_cast<std::size_t>(i)] = i;
    problems_.clear();
    // The rows now use the new numbering, so definition_ is read again before PlayedByALevel or
    // PlayedInVersus is asked with the new origins.
    ReadGameDefinition(dataDir_, {}, definition_);
    // The history spoke of the table's old numbering.
    undo_.clear();
    redo_.clear();
    result.saved = true;
    result.lines = {fmt::format("Saved level set {} to {}", state_.current, (dataDir_ / "levelsets.json").string())};
    return result;
}

}  // namespace quobble
