#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/LevelSet.h"

namespace quobble::LevelSetTable {

// levelsets.json written back in the layout it was read with, so that a saved change reads as a
// small diff: `text` is the file as read and `read` its sets; set i of `sets` came from set
// origin[i] of the file (-1: a new set). A set that did not change keeps its text; in a changed
// one, so do the entries and the AiData that did not change. New parts take the shipped layout,
// one entry a line. A file that cannot be followed is written anew in that layout.
std::string WriteLevelSets(const std::string& text, const std::vector<LevelSet>& read, const std::vector<LevelSet>& sets,
                           const std::vector<int>& origin);

// levels.json with every round renumbered: level set k of the file is now newIndex[k] (-1: gone).
// Rows keep their text except the "objectset" lists that change. Nothing, with the problem, when
// a row still plays a set that is gone.
std::optional<std::string> RenumberRounds(const std::string& text, const std::vector<int>& newIndex,
                                          std::string& problem);

// One entry or AiData record as the table writes it.
std::string EntryText(const LevelSetObject& entry);
std::string AiDataText(const AIDataSet& ai);

bool SameSet(const LevelSet& a, const LevelSet& b);
bool SameEntry(const LevelSetObject& a, const LevelSetObject& b);

}  // namespace quobble::LevelSetTable
