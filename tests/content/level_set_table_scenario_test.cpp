#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/editor/LevelSetDocument.h"
#include "core/DefinitionLoader.h"
#include "core/LevelSetTable.h"
#include "playfield/LevelBuilder.h"
#include "ScratchContent.h"

namespace quobble {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchContent;

std::string Slurp(const fs::path& path) { return ScratchContent::Slurp(path); }

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

int DifferingLines(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    int differing = 0;
    while (true) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreR = static_cast<bool>(std::getline(y, r));
        if (!more && !moreR) return differing;
        differing += !(more && moreR && l == r);
    }
}

class EditorTable : public ::testing::Test {
protected:
    fs::path data() const { return content_.data(); }
    ScratchContent content_;
};

TEST_F(EditorTable, TheTableKeepsItsTextWhereNothingChanged) {
    const std::string text = Slurp(data() / "levelsets.json");
    GameDefinition shipped;
    ASSERT_TRUE(LoadGameDefinition(data(), shipped).empty());
    std::vector<LevelSet> sets = shipped.LevelSetsData.LevelSets;
    std::vector<int> origin;
    for (int i = 0; i < static_cast<int>(sets.size()); ++i) origin.push_back(i);
    EXPECT_EQ(LevelSetTable::WriteLevelSets(text, sets, sets, origin), text);

    // One entry moved: one line of the file changes, and the file reads back with the move.
    sets[5].LevelSetObjects[1].Position.x += 0.5f;
    const std::string moved = LevelSetTable::WriteLevelSets(text, shipped.LevelSetsData.LevelSets, sets, origin);
    EXPECT_EQ(DifferingLines(text, moved), 1);

    // A new set at the end, another one taken out and AiData dropped from a third.
    LevelSet fresh;
    fresh.LevelSetObjects = {{LevelSetObjectType::Ball, {-1.5f, -6.0f, 0.0f}},
                             {LevelSetObjectType::Ring, {0.0f, 1.0f, 0.0f}, {}, {0.9f, 0.9f, 1.0f}},
                             {LevelSetObjectType::End, {2.0f, -5.0f, 0.0f}, {0.0f, 0.0f, 90.0f}}};
    sets.push_back(fresh);
    origin.push_back(-1);
    sets.erase(sets.begin() + 2);
    origin.erase(origin.begin() + 2);
    sets[0].AiData.reset();
    const std::string edited = LevelSetTable::WriteLevelSets(text, shipped.LevelSetsData.LevelSets, sets, origin);
    ContentTexts replaced{{"levelsets.json", edited}};
    GameDefinition back;
    ReadGameDefinition(data(), replaced, back);  // levels.json still names the old numbering
    ASSERT_EQ(back.LevelSetsData.LevelSets.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) EXPECT_TRUE(LevelSetTable::SameSet(back.LevelSetsData.LevelSets[i], sets[i])) << i;
}

// Saving gathers the set from the laid-out objects at one decimal: only what was moved takes the
// gathered value, the rest keeps its own (a saved change stays a small diff), and entries the
// field does not show are kept.
TEST_F(EditorTable, TheLaidOutSetChangesOnlyWhatWasMoved) {
    using T = LevelSetObjectType;
    // A table written by hand may hold more decimals than the editor writes: set 0 starts with one.
    std::string table = Slurp(data() / "levelsets.json");
    const std::size_t first = table.find("\"Position\": [") + 13;
    const std::size_t comma = table.find(',', first);
    const std::string x = table.substr(first, comma - first);
    table.replace(first, comma - first, x.find('.') == std::string::npos ? x + ".04" : x + "4");
    std::ofstream(data() / "levelsets.json", std::ios::binary) << table;

    LevelSetDocument doc;
    ASSERT_TRUE(doc.Open(data()));
    doc.NewSet();
    LevelSet set;
    set.LevelSetObjects = {{T::Ball, {-2.0f, -7.64f, 0.0f}},
                           {T::Ball, {3.0f, 3.0f, 0.0f}},  // only the first ball start is laid out
                           {T::BasicCube, {0.25f, 1.04f, 0.0f}, {0.0f, 0.0f, 270.0f}, {1.26f, 0.5f, 1.0f}},
                           {T::Ring, {-1.0f, 2.0f, 0.0f}, {}, {0.9f, 0.9f, 1.0f}},
                           {T::End, {1.5f, -2.04f, 0.0f}}};
    doc.Adopt(set);
    // As the objects read back: one decimal, the turn within half a turn, the ring dragged away.
    LevelSet shown;
    shown.LevelSetObjects = {{T::Ball, {-2.0f, -7.6f, 0.0f}},
                             {T::BasicCube, {0.2f, 1.0f, 0.0f}, {0.0f, 0.0f, -90.0f}, {1.3f, 0.5f, 1.0f}},
                             {T::Ring, {-1.5f, 2.5f, 0.0f}, {}, {0.9f, 0.9f, 1.0f}},
                             {T::End, {1.5f, -2.0f, 0.0f}}};
    doc.AdoptLaidOut(shown);
    const auto& e = doc.set().LevelSetObjects;
    ASSERT_EQ(e.size(), 5u);
    for (const std::size_t kept : {0u, 1u, 2u, 4u})
        EXPECT_TRUE(LevelSetTable::SameEntry(e[kept], set.LevelSetObjects[kept])) << "entry " << kept;
    EXPECT_EQ(e[3].Position, glm::vec3(-1.5f, 2.5f, 0.0f));

    // Set 0 shown as it stands is no change at all, though a value of it has two decimals.
    doc.Undo();
    doc.Undo();
    doc.Undo();
    ASSERT_FALSE(doc.dirty());
    ASSERT_EQ(doc.state().current, 0);
    LevelSet asShown = doc.set();
    ASSERT_NE(LevelBuilder::Rounded(asShown.LevelSetObjects[0].Position.x), asShown.LevelSetObjects[0].Position.x);
    asShown.AiData.reset();
    for (LevelSetObject& entry : asShown.LevelSetObjects)
        for (glm::vec3* v : {&entry.Position, &entry.Rotation, &entry.Scale})
            *v = {LevelBuilder::Rounded(v->x), LevelBuilder::Rounded(v->y), LevelBuilder::Rounded(v->z)};
    doc.AdoptLaidOut(asShown);
    EXPECT_FALSE(doc.dirty());
    EXPECT_FALSE(doc.CanUndo());
}

TEST(LevelSetTableTest, RoundsAreRenumberedAndASetStillPlayedCannotGo) {
    const std::string levels =
        "{\"dataArray\": [\n  {\"level\": 0, \"objectset\": [0, 2]},\n  {\"level\": 1, \"objectset\": [1]}\n]}\n";
    std::string problem;
    // Sets 0 and 1 swap places; set 2 stays.
    const auto swapped = LevelSetTable::RenumberRounds(levels, {1, 0, 2}, problem);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(*swapped, "{\"dataArray\": [\n  {\"level\": 0, \"objectset\": [1, 2]},\n  {\"level\": 1, \"objectset\": [0]}\n]}\n");
    EXPECT_EQ(LevelSetTable::RenumberRounds(levels, {0, 1, 2}, problem), levels);
    EXPECT_FALSE(LevelSetTable::RenumberRounds(levels, {0, -1, 1}, problem));
    EXPECT_NE(problem.find("row 1"), std::string::npos) << problem;
    EXPECT_NE(problem.find("level set 1"), std::string::npos) << problem;
}

// A save the checker refuses, or the disk does not take, writes nothing and keeps the edit.
TEST_F(EditorTable, ARefusedOrFailedSaveLeavesTheTablesByteIdenticalAndKeepsTheEdit) {
    const std::string sets = Slurp(data() / "levelsets.json");
    const std::string levels = Slurp(data() / "levels.json");
    LevelSetDocument doc;
    ASSERT_TRUE(doc.Open(data()));
    ASSERT_TRUE(doc.problems().empty());

    doc.Select(0);  // the ball's start of set 0
    ASSERT_EQ(doc.selectedEntry()->ObjectType, LevelSetObjectType::Ball);
    doc.DeleteSelected();
    auto result = doc.Save();
    EXPECT_FALSE(result.saved);
    const std::string said = Joined(result.lines);
    EXPECT_NE(said.find("levelsets.json: level set 0: field \"LevelSetObjects\": has no Ball entry"), std::string::npos) << said;
    EXPECT_EQ(Slurp(data() / "levelsets.json"), sets);
    EXPECT_EQ(Slurp(data() / "levels.json"), levels);
    EXPECT_TRUE(doc.dirty());

    // Deleting a set a level still plays is refused by name.
    doc.Undo();
    doc.DeleteSet();
    result = doc.Save();
    EXPECT_FALSE(result.saved);
    EXPECT_NE(Joined(result.lines).find("levels.json: row 0"), std::string::npos);
    EXPECT_EQ(Slurp(data() / "levelsets.json"), sets);
    doc.Undo();

    // A table that cannot be replaced (here its temporary file cannot be made): a copy of set 0
    // with its ending moved.
    doc.DuplicateSet();
    const auto& entries = doc.set().LevelSetObjects;
    const auto end = std::find_if(entries.begin(), entries.end(),
                                  [](const LevelSetObject& e) { return e.ObjectType == LevelSetObjectType::End; });
    doc.Select(static_cast<int>(end - entries.begin()));  // the ending
    ASSERT_EQ(doc.selectedEntry()->ObjectType, LevelSetObjectType::End);
    doc.Move({-0.1f, 0.0f});
    fs::create_directory(data() / "levelsets.json.tmp");
    result = doc.Save();
    EXPECT_FALSE(result.saved);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_NE(result.lines.front().find("Not saved: cannot create"), std::string::npos) << result.lines.front();
    EXPECT_EQ(Slurp(data() / "levelsets.json"), sets);
    EXPECT_TRUE(doc.dirty());
    fs::remove(data() / "levelsets.json.tmp");
    result = doc.Save();
    EXPECT_TRUE(result.saved) << Joined(result.lines);
    // The copy sits after set 0: every row still plays the sets it played, renumbered.
    GameDefinition before;
    ASSERT_TRUE(ReadGameDefinition(data(), {{"levelsets.json", sets}, {"levels.json", levels}}, before).empty());
    GameDefinition back;
    ASSERT_TRUE(LoadGameDefinition(data(), back).empty());
    ASSERT_EQ(back.LevelSetsData.LevelSets.size(), before.LevelSetsData.LevelSets.size() + 1);
    for (std::size_t r = 0; r < back.LevelsData.dataArray.size(); ++r) {
        const auto& was = before.LevelsData.dataArray[r].objectset;
        const auto& now = back.LevelsData.dataArray[r].objectset;
        ASSERT_EQ(was.size(), now.size());
        for (std::size_t k = 0; k < was.size(); ++k)
            EXPECT_TRUE(LevelSetTable::SameSet(before.LevelSetsData.LevelSets[static_cast<std::size_t>(was[k])],
                                               back.LevelSetsData.LevelSets[static_cast<std::size_t>(now[k])]))
                << "row " << r << " round " << k;
    }
}

TEST_F(EditorTable, AFolderFailingTheCheckOpensWithTheCheckersLinesAndRefusesToSave) {
    std::string levels = Slurp(data() / "levels.json");
    levels.replace(levels.find("\"limit\": 5"), 10, "\"limit\": 0");
    std::ofstream(data() / "levels.json", std::ios::binary) << levels;
    LevelSetDocument doc;
    ASSERT_TRUE(doc.Open(data()));
    ASSERT_FALSE(doc.problems().empty());
    EXPECT_NE(doc.problems().front().find("levels.json: row 0: field \"limit\""), std::string::npos) << doc.problems().front();
    EXPECT_GT(doc.setCount(), 1);  // the sets can still be worked on
    doc.Select(1);
    doc.Move({0.5f, 0.0f});
    EXPECT_FALSE(doc.Save().saved);
    EXPECT_EQ(Slurp(data() / "levels.json"), levels);
}

}  // namespace
}  // namespace quobble
