/*
 * Checks when the engine calls component hooks, when objects come to life and die, and how scenes
 * replace one another. Many cases attach components that write their hook calls into one shared
 * journal, run frames through the harness, and compare the entries or their order. Others hold a
 * Ref to an object and ask whether it still exists. The journal outlives a single test, so the
 * fixture empties it before each one, and some cases empty it again midway to look at later frames
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<std::string> journal;

// Writes "<label>.<hook>" into the journal. The label is read when the hook runs, so changing it
// later changes the entries that follow. The two function fields let a test act from inside Start
// or Update, after the entry has been written.
class Recorder : public Component {
public:
    explicit Recorder(std::string label = "") : label(std::move(label)) {}
    std::string label;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void Start() override {
        journal.push_back(label + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        journal.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class First : public Recorder {
public:
    using Recorder::Recorder;
    // A lower number starts earlier; the value has to stay below what a plain Recorder answers.
    int StartOrder() const override { return -100; }
};

struct LifecycleTest : ::testing::Test {
    Harness harness;
    // SetUp runs after the harness member has been built, so entries written during that are wiped
    // as well.
    void SetUp() override { journal.clear(); }
};

TEST_F(LifecycleTest, ObjectsBuiltTogetherAllAwakeBeforeAnyStartAndStartBeforeUpdate) {
    // The builder does not run here but when the scene is loaded. The capital letters in the
    // expected entries show that Awake waited until the builder had renamed both components.
    SceneManager::Register(7, "Lifecycle", [](Scene&) {
        auto& a = GameObject::Create("a").AddComponent<Recorder>("a");
        auto& b = GameObject::Create("b").AddComponent<Recorder>("b");
        // Fields set by the builder are in place before Awake runs.
        a.label = "A";
        b.label = "B";
    });
    harness.LoadScene(7);
    // Loading gives the Awakes alone; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "B.Awake"}));
    harness.Frame();
    // Each phase passes over both objects before the next phase begins, rather than one object
    // running all its hooks first.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "B.Awake", "A.Start", "B.Start", "A.Update", "B.Update",
                                                 "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, StartOrderPutsEarlyComponentsFirst) {
    // Created first on purpose: creation order alone would start it first, so the test passes only
    // if StartOrder wins.
    GameObject::Create("late").AddComponent<Recorder>("late");
    GameObject::Create("early").AddComponent<First>("early");
    harness.Frame();
    ASSERT_GE(journal.size(), 4u);
    // Entries 0 and 1 are the two Awakes, so the Starts begin at index 2.
    EXPECT_EQ(journal[2], "early.Start");
    EXPECT_EQ(journal[3], "late.Start");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsOnTheNextFrameBeforeItsFirstUpdate) {
    auto& spawner = GameObject::Create("spawner").AddComponent<Recorder>("s");
    bool spawned = false;
    spawner.onUpdate = [&](Recorder&) {
        // onUpdate runs every frame, and without this flag the second frame would create another
        // child with the same label.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child").AddComponent<Recorder>("c");
    };
    harness.Frame();
    // Awake comes within the frame that created the child, while Start and Update are left for the
    // next one.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Awake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Update"), 0);
    // Emptied so that the positions searched for below belong to the second frame alone.
    journal.clear();
    harness.Frame();
    auto start = std::find(journal.begin(), journal.end(), "c.Start");
    auto update = std::find(journal.begin(), journal.end(), "c.Update");
    ASSERT_NE(start, journal.end());
    EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    auto& object = GameObject::Create("hidden");
    // Switched off before the component is added, so the component joins an object that is already
    // inactive and its Awake is held back.
    object.SetActive(false);
    object.AddComponent<Recorder>("h");
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    // Awake runs inside SetActive itself, with no frame in between; Start still waits for the next
    // frame.
    EXPECT_EQ(journal, std::vector<std::string>{"h.Awake"});
    harness.Frame();
    EXPECT_EQ(journal[1], "h.Start");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndImmediateAtOnce) {
    auto& a = GameObject::Create("a");
    auto& child = GameObject::Create("child", &a.transform());
    // The recorder sits on the child, though the parent is what gets destroyed, so its OnDestroy
    // entry shows that destruction went down the hierarchy.
    child.AddComponent<Recorder>("child");
    // A Ref can be asked after its object is gone, which a plain reference cannot.
    Ref<GameObject> refA(a), refChild(child);
    harness.Frame();

    Destroy(a);
    EXPECT_TRUE(refA);  // still there for the rest of the frame
    harness.Frame();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);  // children go with their parent
    EXPECT_NE(std::find(journal.begin(), journal.end(), "child.OnDestroy"), journal.end());

    auto& b = GameObject::Create("b");
    Ref<GameObject> refB(b);
    // No frame follows, so both the Ref and the lookup by name must already have forgotten the
    // object.
    DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, AChildDestroyedBeforeItsParentLeavesNoDanglingLinks) {
    // Freed at the end of the frame in creation order: the parent goes first, and the child it no
    // longer lists must not reach back to it (caught by the address sanitizer build).
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    auto& sibling = GameObject::Create("sibling", &parent.transform());
    Ref<GameObject> refChild(child), refSibling(sibling);
    DestroyImmediate(child);
    // The child leaves its parent's list during DestroyImmediate, not at the end of the frame.
    // Only the sibling is left to count.
    EXPECT_EQ(parent.transform().childCount(), 1);
    DestroyImmediate(parent);
    harness.Frame();
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refSibling);
}

TEST_F(LifecycleTest, RefStaysFalseWhenTheSlotIsReused) {
    auto* first = &GameObject::Create("first");
    Ref<GameObject> stale(first);
    DestroyImmediate(*first);
    // The frame lets the destroyed object be freed, so that its slot can be taken again.
    harness.Frame();
    std::vector<Ref<GameObject>> fresh;
    // Several objects, to make it likely that one lands in the freed slot. The old Ref must not
    // take that newcomer for its own object.
    for (int i = 0; i < 8; ++i) fresh.emplace_back(GameObject::Create("fresh"));
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    for (auto& r : fresh) EXPECT_TRUE(r);
}

TEST_F(LifecycleTest, FindByNameAndTagSeesOnlyActiveObjects) {
    auto& a = GameObject::Create("Ball");
    a.tag = "Player";
    auto& b = GameObject::Create("Goal");
    b.tag = "LevelTrigger";
    EXPECT_EQ(GameObject::Find("Ball"), &a);
    EXPECT_EQ(GameObject::FindWithTag("LevelTrigger"), &b);
    // The tag stays as it was; being inactive is enough to hide the object from the search.
    b.SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("LevelTrigger"), nullptr);
}

TEST_F(LifecycleTest, InstantiateRunsTheTemplateAndCopiesLiveObjects) {
    // Deriving from Cloneable with its own type is what lets a live copy carry the component's
    // fields across.
    struct Counter : Cloneable<Counter> {
        int value = 0;
    };
    Resources::Register("Things/Counter", [](GameObject& root) {
        root.AddComponent<Counter>().value = 5;
        GameObject::Create("Part", &root.transform());
    });
    const Template* t = Resources::Load("Things/Counter");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::Load("Things/Missing"), nullptr);

    GameObject& original = Instantiate(*t);
    // The new object is named after the last part of the path, "Counter" out of "Things/Counter".
    EXPECT_EQ(original.name, "Counter");
    // The builder sets 5, so finding 9 on the copy proves it was taken from the live object and
    // not built again from the template.
    original.GetComponent<Counter>()->value = 9;
    original.transform().SetPosition({1, 2, 0});

    GameObject& copy = Instantiate(original);
    EXPECT_NE(&copy, &original);
    ASSERT_NE(copy.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Counter>()->value, 9);
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 0));
    EXPECT_NE(copy.transform().Find("Part"), nullptr);
    // Registrations are static, so they are cleared to keep this path out of later tests.
    Resources::Clear();
}

// The engine calls a frame hook only on components whose type has a version of it: inherited
// from a class between it and Component, kept private, or carried into a copy, it is still called.
TEST_F(LifecycleTest, FrameHooksReachEveryTypeThatHasThemHoweverItGotThem) {
    // Has no hooks at all, and as the first component on both objects it checks that later
    // components are still looked at.
    struct Plain : Component {};
    struct Inherited : Recorder {
        using Recorder::Recorder;
    };
    class Private : public Component {
        // Access is checked against the type a call is made through, so a private override can
        // still be called through the base class.
        void Update() override { journal.push_back("private.Update"); }
        void FixedUpdate() override { journal.push_back("private.FixedUpdate"); }
    };
    struct Copied : Cloneable<Copied> {
        std::string label;
        void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    };
    auto& first = GameObject::Create("first");
    first.AddComponent<Plain>();
    first.AddComponent<Inherited>("inherited");
    first.AddComponent<Private>();
    first.AddComponent<Copied>().label = "original";
    // An inactive object is passed by even when its first component has no hooks.
    auto& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Plain>();
    hidden.AddComponent<Recorder>("hidden");
    hidden.SetActive(false);
    GameObject& copy = Instantiate(first);
    // A label of its own lets the copy's entries be counted apart from the original's.
    copy.GetComponent<Copied>()->label = "copy";
    journal.clear();

    harness.Frames(4);  // time for a fixed step
    const auto count = [](const std::string& entry) { return std::count(journal.begin(), journal.end(), entry); };
    for (const char* entry : {"inherited.Update", "inherited.LateUpdate", "private.Update", "original.LateUpdate",
                              "copy.LateUpdate"})
        EXPECT_EQ(count(entry), 4) << entry;
    // Fixed steps need not match frames one for one, so at least one is asked for instead of
    // exactly four.
    EXPECT_GE(count("private.FixedUpdate"), 1);
    EXPECT_EQ(count("hidden.Update"), 0);
}

// ---- Scenes ----

struct SceneTest : LifecycleTest {};

TEST_F(SceneTest, HeldActivationKeepsTheOldSceneUntilAllowed) {
    SceneManager::Register(0, "Home", [](Scene&) { GameObject::Create("HomeThing"); });
    SceneManager::Register(1, "Play", [](Scene&) { GameObject::Create("PlayThing"); });
    harness.LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    harness.Frames(5);
    // While activation is held, progress stops at 0.9 and isDone stays false, however many frames
    // pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("HomeThing"), nullptr);
    op->allowSceneActivation = true;
    // A single frame is enough to finish: the old scene's object is gone and the new one is there.
    harness.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("HomeThing"), nullptr);
    EXPECT_NE(GameObject::Find("PlayThing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SceneTest, PersistentObjectsSurviveSceneChangesAndSceneObjectsAreDestroyed) {
    SceneManager::Register(0, "Home", [](Scene&) {
        auto& overlay = GameObject::Create("Overlay");
        // Never marked itself; it must survive because its parent was marked.
        GameObject::Create("OverlayChild", &overlay.transform());
        overlay.AddComponent<Recorder>("overlay");
        DontDestroyOnLoad(overlay);
        GameObject::Create("Local").AddComponent<Recorder>("local");
    });
    // Builds nothing, so whatever is found after the change can only have come from the first
    // scene.
    SceneManager::Register(1, "Play", [](Scene&) {});
    harness.LoadScene(0);
    harness.Frame();
    journal.clear();
    harness.LoadScene(1);
    EXPECT_NE(GameObject::Find("Overlay"), nullptr);
    EXPECT_NE(GameObject::Find("OverlayChild"), nullptr);
    EXPECT_EQ(GameObject::Find("Local"), nullptr);
    // Exactly one entry: the scene change destroys the object, and must not tell it twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "local.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "overlay.OnDestroy"), 0);
}

}  // namespace
