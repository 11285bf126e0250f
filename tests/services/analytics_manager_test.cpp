/*
 * Checks the names of the events AnalyticsManager sends and whether the saved consent lets them
 * out at all. The naming and start tests build a manager around a RecordingClient and compare what
 * it kept; the others go through Game::Analytics() and look at the queue file in the fixture's
 * folder. Both routes take the choice from Game::Storage().PlayerPreferences, so tests about the
 * state at start store consent before they construct a manager or call Restart. Loops over consent
 * cases reuse one storage and one folder, and therefore reset them between passes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "common/AnalyticsClient.h"
#include "common/HttpAnalyticsClient.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"
#include "support/GameFixture.h"

namespace quobble {
namespace {

// Stands in for the service: keeps what reaches it and how it was set up.
class RecordingClient : public AnalyticsClient {
public:
    void SetEnabledEventSubmission(bool enabled) override { this->enabled = enabled; }
    void Initialize() override { initialized = true; }
    void AddDesignEvent(std::string_view eventName) override {
        // An event that comes before Initialize or while submission is off is lost, not held back,
        // so an empty list shows that the manager left at least one of the two undone.
        if (enabled && initialized) events.emplace_back(eventName);
    }
    std::size_t QueuedEventCount() const override { return events.size(); }
    void DeleteQueuedEvents() override { events.clear(); }
    bool enabled = false;
    bool initialized = false;
    std::vector<std::string> events;
};

class AnalyticsManagerTest : public testing_support::GameFixture {
protected:
    // Sets the analytics choice first, so that SaveConsent already finds it. Consent(false, true)
    // leaves a choice that was made but never confirmed. Passing false for confirmed doesn't take
    // back an earlier confirmation; only a reset of the storage does.
    void Consent(bool confirmed, bool analytics) {
        auto& preferences = Game::Storage().PlayerPreferences;
        preferences.SetIsAnalyticsConsentAccepted(analytics);
        if (confirmed) preferences.SaveConsent();
    }
    // Names in the game's own queue file, where the real client keeps what it will upload.
    std::vector<std::string> Queued() const {
        // Each line of the file is one JSON object, of which only the name is kept. A missing file
        // gives an empty list, because the first getline fails on the unopened stream.
        std::vector<std::string> names;
        std::ifstream in(folder_ / HttpAnalyticsClient::QueueFileName);
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
};

TEST(AnalyticsFormatNumber, PadsToTheSizeAndWritesLongerAndNegativeNumbersInFull) {
    // The size is a minimum count of digits and leaves the sign out: -5 at size 4 becomes "-0005",
    // five characters long. A number with more digits than the size is never cut, and size 0 adds
    // no padding.
    const struct {
        int number, size;
        const char* text;
    } cases[] = {{12, 4, "0012"}, {12345, 4, "12345"}, {0, 2, "00"}, {0, 3, "000"}, {-5, 4, "-0005"}, {7, 0, "7"}};
    for (const auto& c : cases) EXPECT_EQ(AnalyticsManager::FormatNumber(c.number, c.size), c.text) << c.number;
}

TEST_F(AnalyticsManagerTest, EveryEventNameCarriesThePlayersPlaceInTheGame) {
    // Four boards are defined because CheatSetBoard(3) counts from zero and needs a fourth one.
    UseDefinition({.levels = 2, .rounds = 1, .boards = {{2, 2}, {2, 2}, {2, 2}, {3, 3}}});
    Consent(true, true);
    Game::Storage().ProgressStorage.CheatSetLevel(12);
    Game::Storage().BoardsStorage.CheatSetBoard(3);
    auto& current = Game::CurrentGame();
    // The round is the index into this list: round 2 picks 34, which gives LevelSet_0034. The same
    // round appears unshifted as Round_02.
    current.LevelData.objectset = {7, 8, 34};
    current.CurrentRound = 2;

    RecordingClient client;
    AnalyticsManager analytics(client);
    // Each case pairs one call with the whole name it must produce. Levels and level sets are
    // padded to four digits, boards to three and rounds to two, while piece indexes stay unpadded.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { analytics.SendLevelProgress(LevelState::Start); }, "Progress:Level_0012:Start"},
        {[&] { analytics.SendLevelProgress(LevelState::Completed); }, "Progress:Level_0012:Completed"},
        {[&] { analytics.SendLevelProgress(LevelState::Failed); }, "Progress:Level_0012:Failed"},
        {[&] { analytics.SendRoundCompleted(); }, "Progress:Level_0012:Round_02:Completed"},
        {[&] { analytics.SendBallThrowSuccesfull(true); }, "LaunchBall:LevelSet_0034:Enter"},
        {[&] { analytics.SendBallThrowSuccesfull(false); }, "LaunchBall:LevelSet_0034:Reset"},
        {[&] { analytics.SendAdsInterstitial("LoadScene_1"); }, "Ads:Interstitial:LoadScene_1:Level_0012"},
        {[&] { analytics.SendAdsRewarded("Warning_Lives", false); }, "Ads:Rewarded:Warning_Lives:Started:Level_0012"},
        {[&] { analytics.SendAdsRewarded("HelpButton", true); }, "Ads:Rewarded:HelpButton:Finished:Level_0012"},
        {[&] { analytics.SendWarningWindowOpened("Timer"); }, "WarningWindow:Timer:Level_0012:Round_02:Open"},
        {[&] { analytics.HelpButtonUsed(); }, "PuzzlePieces:HelpButton:Board_003"},
        {[&] { analytics.SendPuzzlePieceEvent({2, 5}, false); }, "PuzzlePieces:Board_003:PuzzlePieceIndex(2-5):Given"},
        {[&] { analytics.SendPuzzlePieceEvent({0, 1}, true); }, "PuzzlePieces:Board_003:PuzzlePieceIndex(0-1):Placed"},
        {[&] { analytics.SendCustom("Any:Thing"); }, "Any:Thing"},
    };
    for (const auto& [send, name] : cases) {
        // Cleared before each send, so that comparing with a one-element list also catches a call
        // that reports twice.
        client.events.clear();
        send();
        EXPECT_EQ(client.events, std::vector<std::string>{name});
    }

    // After the last round is counted, a throw still names the last round's set.
    current.CurrentRound = 3;
    client.events.clear();
    // Index 3 is one past the end of the three sets, so the lookup has to stay on the last entry,
    // 34.
    analytics.SendBallThrowSuccesfull(true);
    EXPECT_EQ(client.events, std::vector<std::string>{"LaunchBall:LevelSet_0034:Enter"});
}

TEST_F(AnalyticsManagerTest, TheSavedChoiceDecidesFromTheStartWhetherAnythingIsSent) {
    const struct {
        bool confirmed, analytics;
        bool initialized, sent;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},  // chosen but never confirmed
        {true, false, false, false},
        {true, true, true, true},
    };
    UseDefinition();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirmed << c.analytics);
        Consent(c.confirmed, c.analytics);
        RecordingClient client;
        // The constructor reads the stored consent and sets up the client, so Consent has to run
        // before it.
        AnalyticsManager analytics(client);
        EXPECT_EQ(client.initialized, c.initialized);
        analytics.SendLevelProgress(LevelState::Start);
        analytics.SendPuzzlePieceEvent({0, 0}, false);
        // Two sends of different kinds, so an allowed case must hold exactly two events.
        EXPECT_EQ(client.events.size(), c.sent ? 2u : 0u);
        // Without this reset, a confirmation saved in one case would still hold in the next.
        Game::Storage().CheatReset();
    }
}

TEST_F(AnalyticsManagerTest, ConfirmingTheConsentPopupAppliesTheChoiceAtOnce) {
    UseDefinition();
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // Starts the game with nothing confirmed, in the second pass thanks to the reset at the
        // end of the first.
        Restart();
        Game::Analytics().SendLevelProgress(LevelState::Start);  // before the pop-up: dropped
        Consent(true, allowed);
        Game::Analytics().SendLevelProgress(LevelState::Completed);
        // Only the event sent after confirming may be queued, as the earlier Start isn't caught up
        // on. Level_0000 is the level of an untouched storage.
        EXPECT_EQ(Queued(), allowed ? std::vector<std::string>{"Progress:Level_0000:Completed"} : std::vector<std::string>{});
        Game::Storage().CheatReset();
        // The queue would otherwise carry over into the next pass. Removing a file that doesn't
        // exist is no error, which covers the declined pass.
        std::filesystem::remove(folder_ / HttpAnalyticsClient::QueueFileName);
    }
}

TEST_F(AnalyticsManagerTest, DeclinedAnalyticsSendsNothingAfterARestartEither) {
    UseDefinition();
    Consent(true, false);
    Restart();
    auto& analytics = Game::Analytics();
    analytics.SendLevelProgress(LevelState::Start);
    analytics.SendRoundCompleted();
    analytics.SendBallThrowSuccesfull(true);
    analytics.SendCustom("Any:Thing");
    // Giving pieces makes the storage report events by itself, without a call from the test, so
    // this path must respect the refusal too.
    Game::Storage().BoardsStorage.GivePuzzlePieceRewards(2, 2, 2, definition_->BoardsData.dataArray[0].piecesorder);
    EXPECT_FALSE(std::filesystem::exists(folder_ / HttpAnalyticsClient::QueueFileName));

    // The same game with analytics allowed does record, through the records' own reports too.
    Game::Storage().CheatReset();
    // Consent is stored before the restart here, so the allowed state is read at the start, as the
    // declined one was above.
    Consent(true, true);
    Restart();
    // One piece is given, so exactly one event is expected.
    Game::Storage().BoardsStorage.GivePuzzlePieceRewards(1, 2, 2, definition_->BoardsData.dataArray[0].piecesorder);
    EXPECT_EQ(Queued(), std::vector<std::string>{"PuzzlePieces:Board_000:PuzzlePieceIndex(1-1):Given"});
}

TEST_F(AnalyticsManagerTest, AQueueLeftWhileAnalyticsIsNotAllowedIsGoneAtTheStart) {
    UseDefinition();
    const struct {
        bool confirmed, analytics;
        bool kept;
    } cases[] = {
        {false, false, false},
        {false, true, false},  // chosen but never confirmed
        {true, false, false},
        {true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirmed << c.analytics);
        // Resets first, so that a confirmation from the case before can't make this one look
        // allowed.
        Game::Storage().CheatReset();
        Consent(c.confirmed, c.analytics);
        // Left by a run in which analytics was allowed, before the choice went the other way.
        std::ofstream(folder_ / HttpAnalyticsClient::QueueFileName)
            << R"({"name":"Progress:Level_0003:Start","session":"s","seq":1,"time":1})" << "\n";
        // The temporary stream above has closed by now, so the new client finds a complete line.
        // The restart must come after the writing, since the fate of an old queue is decided at
        // the start.
        Restart();
        EXPECT_EQ(std::filesystem::exists(folder_ / HttpAnalyticsClient::QueueFileName), c.kept);
        // A kept file with one line must also count as one waiting event, which shows that the new
        // client took it over.
        EXPECT_EQ(Game::Analytics().QueuedEventCount(), c.kept ? 1u : 0u);
    }
}

}  // namespace
}  // namespace quobble
