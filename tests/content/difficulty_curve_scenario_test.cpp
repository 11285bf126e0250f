/*
 * Measures how often launches score on hand-made and shipped level sets, and checks the rule that
 * levels get harder. ShotSolver::Measure turns level sets into shares of scoring launches,
 * DifficultyCurve arranges shares by level and by bands of ten, and CurveRule::Problems names the
 * rows that break the rule. The tests that simulate launches share a fixture that registers the
 * play content, while the rule test feeds in made-up shares and needs neither.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/play/PlayContent.h"
#include "core/DefinitionLoader.h"
#include "playfield/bot/DifficultyCurve.h"
#include "playfield/bot/ShotSolver.h"
#include "support/Harness.h"

namespace quobble {
namespace {

// The shipped levels keep the curve; switch this off only while reworking them (the test then names what breaks it).
constexpr bool ShippedContentKeepsTheCurve = true;

LevelSetObject At(LevelSetObjectType type, glm::vec2 p, glm::vec2 scale = {1, 1}) {
    return {type, glm::vec3(p, 0.0f), glm::vec3(0.0f), glm::vec3(scale, 1.0f)};
}

// A cup in the air across the field from the ball, nothing between.
LevelSet OpenShot() {
    LevelSet set;
    set.LevelSetObjects = {At(LevelSetObjectType::Ball, {-3.0f, -7.3f}), At(LevelSetObjectType::End, {2.5f, -5.0f})};
    return set;
}

// The same with a tall wall between ball and cup: only lobs over it score.
LevelSet WalledShot() {
    LevelSet set = OpenShot();
    // Centred at y -5 and 6 tall, the wall spans y -8 to -2, so it stands on the floor and leaves
    // no gap beneath.
    set.LevelSetObjects.push_back(At(LevelSetObjectType::BasicCube, {0.0f, -5.0f}, {0.4f, 6.0f}));
    return set;
}

// Keeps only the lines of the rule under test, so that complaints from other rules about a tiny
// made-up level table do not affect the result.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    return found;
}

class DifficultyTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlayContent(); }
    testing_support::Harness harness_;
};

TEST_F(DifficultyTest, AnOpenShotScoresMoreOftenThanAWalledOneOnAnyGridAndAnyNumberOfThreads) {
    const std::vector<LevelSet> sets{OpenShot(), WalledShot()};
    const std::vector<Difficulty> one = ShotSolver::Measure(sets, {}, 1);
    const std::vector<Difficulty> many = ShotSolver::Measure(sets, {}, 4);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].launches, LaunchGrid{}.directions * LaunchGrid{}.strengths);  // nothing turns: one moment
    EXPECT_GT(one[1].scoring, 0) << "the walled shot can be won";
    // The margin is a ratio, not a difference: if the walled shot scored on 10% of launches, the
    // open one would need more than 15%.
    EXPECT_GT(one[0].share(), 1.5 * one[1].share()) << "open " << one[0].share() << ", walled " << one[1].share();
    // The counts must match exactly, since splitting the work over threads may not change which
    // launches score.
    for (size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(many[i].scoring, one[i].scoring) << "set " << i;
    // The grid is fine enough: twice as fine moves a share by less than a percent.
    const std::vector<Difficulty> finer = ShotSolver::Measure(sets, {360, 32, 4}, 4);
    for (size_t i = 0; i < sets.size(); ++i) EXPECT_NEAR(finer[i].share(), one[i].share(), 0.01) << "set " << i;
}

TEST_F(DifficultyTest, AHardLevelBeforeAnEasyBandBreaksTheCurve) {
    GameDefinition definition;
    definition.LevelSetsData.LevelSets = {OpenShot(), WalledShot()};
    const auto levels = [](std::vector<int> sets) {
        std::vector<LevelsData> rows;
        for (int i = 0; i < static_cast<int>(sets.size()); ++i) {
            LevelsData row;
            row.level = i;
            row.limit = 3;
            // The entry is an index into LevelSets: 0 picks the open shot, 1 the walled one.
            row.objectset = {sets[static_cast<size_t>(i)]};
            rows.push_back(row);
        }
        return rows;
    };
    // Twenty levels make two bands, 0-9 and 10-19. Both lists start as all walled; the fills then
    // open the first band of one and the second band of the other.
    std::vector<int> easyThenHard(20, 1), hardThenEasy(20, 1);
    std::fill(easyThenHard.begin(), easyThenHard.begin() + 10, 0);
    std::fill(hardThenEasy.begin() + 10, hardThenEasy.end(), 0);

    definition.LevelsData.dataArray = levels(easyThenHard);
    const DifficultyCurve gentle = DifficultyCurve::Measure(definition);
    EXPECT_GT(gentle.bands[0], gentle.bands[1]);
    EXPECT_TRUE(Matching(CurveRule::Problems(gentle), "every ten levels").empty());

    definition.LevelsData.dataArray = levels(hardThenEasy);
    const DifficultyCurve broken = DifficultyCurve::Measure(definition);
    const std::vector<std::string> problems = Matching(CurveRule::Problems(broken), "every ten levels");
    ASSERT_EQ(problems.size(), 1u);
    // Row 10 is where the easier band starts. Searching with rfind at position 0 tests for a
    // prefix, which leaves out the measured percentages that follow.
    EXPECT_EQ(problems[0].rfind("levels.json: row 10: field \"objectset\": levels 10-19 let ", 0), 0u) << problems[0];
}

// The rule on given shares: each case changes one level of a curve that keeps it.
TEST(CurveRuleTest, EachPartOfTheRuleNamesTheRowThatBreaksIt) {
    GameDefinition definition;
    std::vector<Difficulty> sets;
    for (int i = 0; i < 60; ++i) {
        LevelsData row;
        row.level = i;
        // Level i plays set i, so a case's set number is also the level and the row its message
        // names.
        row.objectset = {i};
        definition.LevelsData.dataArray.push_back(row);
        sets.push_back({1000, 300 - 5 * i});  // from 30% down to 0.5%
    }
    struct Case {
        const char* name;
        int set;
        int scoring;
        std::string problem;  // empty: none
    } cases[] = {
        {"keeps the curve", 0, 300, ""},
        {"first level too hard", 0, 150,
         "levels.json: row 0: field \"objectset\": level 0 lets 15.00% of the launches score; the first level must let "
         "at least 20.00%"},
        {"late level too easy", 55, 120,
         "levels.json: row 55: field \"objectset\": level 55 lets 12.00% of the launches score; levels after 50 may let "
         "at most 10.00%"},
        {"easier band", 45, 1000, "levels.json: row 40: field \"objectset\": levels 40-49 let "},
        {"unsolvable set", 59, 0, "levelsets.json: row 59: field \"LevelSetObjects\": no launch in range scores"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's change out of the next.
        std::vector<Difficulty> changed = sets;
        // For the easier band, 1000 in place of 75 lifts the average of levels 40-49 from 7.75% to
        // 17%, above the 12.75% of levels 30-39. Level 45 itself lies below the range of the
        // late-level limit.
        changed[static_cast<size_t>(c.set)].scoring = c.scoring;
        const std::vector<std::string> problems = CurveRule::Problems(DifficultyCurve::Of(definition, changed));
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Each change must trip its own rule alone. Level 55 at 12%, for example, lifts its band's
        // average only from 2.75% to 3.7%, still below the band before it.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.name << ": " << problems[0];
    }
}

TEST_F(DifficultyTest, TheShippedLevelsKeepTheCurve) {
    GameDefinition shipped;
    // The loader returns its list of problems, so an empty result means the definition loaded.
    ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", shipped).empty());
    const std::vector<std::string> problems = CurveRule::Problems(DifficultyCurve::Measure(shipped));
    std::string report;
    // The report is built before the switch is looked at, so a skipped run still prints the rows
    // that need work.
    for (const std::string& line : problems) report += line + "\n";
    if (!ShippedContentKeepsTheCurve) GTEST_SKIP() << "the shipped levels do not keep the curve yet:\n" << report;
    EXPECT_TRUE(problems.empty()) << report;
}

}  // namespace
}  // namespace quobble
