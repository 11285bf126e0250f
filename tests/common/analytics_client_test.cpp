/*
 * Tests the analytics client and its queue file against a LocalCollector that accepts, refuses or
 * stalls. A test records events, drives the client by calling Poll through PollUntil, and then
 * compares three views: the client's queue, the file on disk and the bodies the collector
 * recorded. The common rule is that an event leaves the queue only once the collector has accepted
 * it. The last tests need no collector and cover the size cap, the recording switches and a file
 * cut off in mid-line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/HttpAnalyticsClient.h"
#include "common/SaveFile.h"
#include "engine/core/Log.h"
#include "LocalCollector.h"

namespace quobble {
namespace {

using namespace std::chrono_literals;
using testing_support::LocalCollector;

class AnalyticsClientTest : public ::testing::Test {
protected:
    // Each test gets a folder under its own name, emptied beforehand, because a queue file left by
    // an earlier run would be loaded as pending events. The folder is not removed afterwards, so
    // the file of a failed test can still be looked at.
    void SetUp() override {
        folder_ = std::filesystem::path(QUOBBLE_BINARY_DIR) / "test-data" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    std::filesystem::path queueFile() const { return folder_ / HttpAnalyticsClient::QueueFileName; }

    // Short times keep the tests quick: no delay before a batch, and the same 50 ms for the first
    // and the longest retry delay, so repeated failures do not stretch the waiting. A batch size
    // of 3 makes seven events fall into batches of 3, 3 and 1.
    AnalyticsUploadSettings Settings(const std::string& url) const {
        AnalyticsUploadSettings s;
        s.collectorUrl = url;
        s.batchSize = 3;
        s.batchDelay = 0ms;
        s.requestTimeout = 300ms;
        s.retryDelay = 50ms;
        s.maxRetryDelay = 50ms;
        return s;
    }
    // Both switches are needed before an event is recorded, as
    // RecordsOnlyWhenInitialisedAndSubmissionIsOn shows, so the tests get a client that has them
    // set.
    static std::unique_ptr<HttpAnalyticsClient> Started(const std::filesystem::path& file,
                                                        const AnalyticsUploadSettings& settings) {
        auto client = std::make_unique<HttpAnalyticsClient>(file, settings);
        client->SetEnabledEventSubmission(true);
        client->Initialize();
        return client;
    }
    // Plays the part of the game loop: the client is polled about once a millisecond until the
    // condition holds. The condition is tested first, so one that already holds returns true
    // without a poll. After 10 seconds it answers false, which lets a stuck upload fail the test
    // instead of hanging it.
    static bool PollUntil(HttpAnalyticsClient& client, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Event names in the order the file holds them.
    std::vector<std::string> NamesInFile() const {
        // Pending writes are waited for first, or the file could be read in an older state. A
        // missing file gives an empty list, and a line that is not valid JSON throws and so fails
        // the test.
        SaveFile::WaitForWrites();
        std::vector<std::string> names;
        std::ifstream in(queueFile());
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
    static std::vector<std::string> NamesIn(const std::string& body) {
        std::vector<std::string> names;
        const auto parsed = nlohmann::json::parse(body);
        for (const auto& e : parsed["events"]) names.push_back(e["name"]);
        return names;
    }

    std::filesystem::path folder_;
    // Captures from before the test body runs, so messages logged while a client is being created
    // are included.
    engine::LogCapture log_;
};

// Seven is no multiple of the batch size 3, so the last batch is a partial one.
const std::vector<std::string> kSeven = {"A:1", "A:2", "A:3", "A:4", "A:5", "A:6", "A:7"};

TEST_F(AnalyticsClientTest, AcceptingCollectorGetsEveryEventOnceInBatchesAndTheQueueEmpties) {
    LocalCollector collector;
    auto client = Started(queueFile(), Settings(collector.url()));
    for (const auto& name : kSeven) client->AddDesignEvent(name);
    // Poll has not been called yet, so the file can only have been filled by AddDesignEvent
    // itself.
    ASSERT_EQ(NamesInFile(), kSeven);  // on disk before anything was sent

    // Both conditions are awaited: the queue must be empty and no request may still be under way
    // when the results are compared.
    ASSERT_TRUE(PollUntil(*client, [&] { return client->queue().Empty() && !client->uploading(); }));
    const auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::vector<std::string>> batches;
    for (const auto& r : requests) batches.push_back(NamesIn(r.body));
    EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"A:1", "A:2", "A:3"}, {"A:4", "A:5", "A:6"}, {"A:7"}}));
    EXPECT_TRUE(NamesInFile().empty());

    // A restart finds nothing left to send.
    client.reset();
    // The new client reads the same file and talks to the same collector, so an event left behind
    // would show up as a fourth request.
    auto again = Started(queueFile(), Settings(collector.url()));
    for (int i = 0; i < 20; ++i) again->Poll();
    EXPECT_EQ(collector.requests().size(), 3u);
}

TEST_F(AnalyticsClientTest, FailingCollectorRemovesNothingAndTheEventsGoOutOnceItAccepts) {
    LocalCollector collector;
    collector.SetMode(LocalCollector::Mode::Fail);
    auto client = Started(queueFile(), Settings(collector.url()));
    for (const auto& name : kSeven) client->AddDesignEvent(name);

    // One request would not be enough: the collector records it before replying, so the client
    // might not have seen the 500 yet. A second one shows that it tried again.
    ASSERT_TRUE(PollUntil(*client, [&] { return collector.requests().size() >= 2; }));
    EXPECT_EQ(client->queue().Size(), kSeven.size());
    EXPECT_EQ(NamesInFile(), kSeven);
    EXPECT_TRUE(log_.ContainsSubstring("the collector answered 500"));

    collector.SetMode(LocalCollector::Mode::Accept);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->queue().Empty() && !client->uploading(); }));
    // The refused requests carried events too, so only bodies answered with 200 are counted.
    // Equality with kSeven then means that each event was accepted once and in order.
    std::vector<std::string> delivered;
    for (const auto& r : collector.requests())
        if (r.status == 200)
            for (const auto& name : NamesIn(r.body)) delivered.push_back(name);
    EXPECT_EQ(delivered, kSeven);
}

TEST_F(AnalyticsClientTest, SlowCollectorDoesNotHoldTheGameAndLosesNothing) {
    LocalCollector collector;
    collector.SetMode(LocalCollector::Mode::Hold);
    auto client = Started(queueFile(), Settings(collector.url()));
    client->AddDesignEvent("Slow:1");

    // The collector sits on the request while the game goes on polling and recording.
    ASSERT_TRUE(PollUntil(*client, [&] { return collector.holding(); }));
    // One more poll while the request is held: it has to return at once, with the upload still
    // running, for the game not to stall.
    client->Poll();
    EXPECT_TRUE(client->uploading());
    client->AddDesignEvent("Slow:2");
    EXPECT_EQ(NamesInFile(), (std::vector<std::string>{"Slow:1", "Slow:2"}));

    // The client gives up on the request; nothing leaves the queue.
    ASSERT_TRUE(PollUntil(*client, [&] { return !client->uploading(); }));
    // The failed batch held only Slow:1, since Slow:2 was recorded after it had been sent. The
    // queue therefore holds 2 events while the log speaks of 1.
    EXPECT_EQ(client->queue().Size(), 2u);
    EXPECT_TRUE(log_.ContainsSubstring("upload of 1 event(s) failed"));

    // Leaving Hold also releases the abandoned request, which the collector records with status 0.
    collector.SetMode(LocalCollector::Mode::Accept);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->queue().Empty() && !client->uploading(); }));
    const auto requests = collector.requests();
    ASSERT_FALSE(requests.empty());
    // The earlier entries are the abandoned attempts, so only the last body is compared. Both
    // events fit into one batch of 3.
    EXPECT_EQ(NamesIn(requests.back().body), (std::vector<std::string>{"Slow:1", "Slow:2"}));
}

TEST_F(AnalyticsClientTest, WithoutCollectorEventsStayInTheFileAcrossRestartsUnderTheCap) {
    auto settings = Settings("");
    settings.maxQueueBytes = 4096;
    auto client = Started(queueFile(), settings);
    // Enough to overflow the cap: the 500 names alone take 10 * 9 + 90 * 10 + 400 * 11 = 5390
    // characters, more than 4096 even without the JSON around them.
    for (int i = 0; i < 500; ++i) client->AddDesignEvent("Offline:" + std::to_string(i));
    for (int i = 0; i < 10; ++i) client->Poll();

    SaveFile::WaitForWrites();
    EXPECT_LE(std::filesystem::file_size(queueFile()), settings.maxQueueBytes);
    const auto kept = NamesInFile();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "Offline:499");  // the oldest made room, the newest stayed
    EXPECT_TRUE(log_.ContainsSubstring("the queue is full"));

    client.reset();
    // Initialize is deliberately not called here: the constructor alone has to load the queue from
    // the file.
    HttpAnalyticsClient restarted(queueFile(), settings);
    EXPECT_EQ(restarted.queue().Size(), kept.size());
}

TEST_F(AnalyticsClientTest, RecordsOnlyWhenInitialisedAndSubmissionIsOn) {
    struct Case {
        bool enabled;
        bool initialized;
        bool recorded;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        // The cases share one path, so the file of the previous case must go before its existence
        // can say anything about this one.
        std::filesystem::remove(queueFile());
        HttpAnalyticsClient client(queueFile(), Settings(""));
        client.SetEnabledEventSubmission(c.enabled);
        if (c.initialized) client.Initialize();
        client.AddDesignEvent("Gate:Test");
        // The two flags are printed on a failure to tell which of the four cases it was.
        EXPECT_EQ(client.queue().Size(), c.recorded ? 1u : 0u) << c.enabled << c.initialized;
        EXPECT_EQ(std::filesystem::exists(queueFile()), c.recorded);
    }
}

TEST(AnalyticsQueue, TornLastLineOfACrashIsDroppedAndLaterEventsStartOnTheirOwnLine) {
    const auto file = std::filesystem::path(QUOBBLE_BINARY_DIR) / "test-data" / "torn-queue";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // The third line ends in the middle of a string and has no newline, as if the process had
        // died while writing it. The enclosing block closes the stream, so the bytes are in the
        // file before the queue opens it.
        out << "{\"name\":\"Kept:1\"}\n{\"name\":\"Kept:2\"}\n{\"name\":\"Tor";
    }
    engine::LogCapture log;
    {
        AnalyticsQueue queue(file);
        EXPECT_EQ(queue.Size(), 2u);
        queue.Append("{\"name\":\"Next\"}");
    }
    // Read through a second queue, so the check covers the file and not the first queue's memory.
    // Had Next been appended straight to the torn text, the two would form one unreadable line and
    // Next would be lost. Front is asked for 10 and returns the 3 there are.
    AnalyticsQueue reread(file);
    EXPECT_EQ(reread.Front(10), (std::vector<std::string>{"{\"name\":\"Kept:1\"}", "{\"name\":\"Kept:2\"}",
                                                           "{\"name\":\"Next\"}"}));
    EXPECT_TRUE(log.ContainsSubstring("dropped 1 unreadable line(s)"));
}

}  // namespace
}  // namespace quobble
