/*
 * Sends made-up pointer events and text through the EventSystem and checks what the widgets do
 * with them. The fixture builds a canvas, places widgets by screen position, and routes each event
 * by hand as down, move and up, with a pointer id to tell fingers apart. Route answers whether the
 * UI took the event, and a refused one is left to the game world. The tests cover who receives a
 * press, who keeps a drag, and how buttons, sliders, toggles, input fields and scrollbars react.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/Harness.h"

using namespace engine;
using namespace engine::ui;
using Phase = PointerEvent::Phase;

namespace {

// Writes down every pointer event it receives.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Sum of the deltas passed to OnDrag, so movement before the drag begins is not in it.
    glm::vec2 dragged{0};
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag");
        dragged += d.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// The reference screen (1080 x 1920, canvas scale 1) with an overlay canvas.
struct UiEventsTest : ::testing::Test {
    // Members are constructed in the order they are declared, so the harness is in place before
    // the canvas object is created.
    testing_support::Harness harness;
    GameObject& canvasObject = GameObject::Create("Canvas");
    UiEventsTest() {
        canvasObject.AddComponent<Canvas>();
        // The event system is a single shared instance. Resetting it here and in the destructor
        // keeps presses and focus from leaking between tests.
        EventSystem::Instance().Reset();
    }
    ~UiEventsTest() override { EventSystem::Instance().Reset(); }

    // A widget of `size` centred at `centre` (screen pixels).
    RectTransform& Widget(const char* name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
        auto& rt = RectTransform::Create(name, parent ? parent : &canvasObject.transform());
        rt.SetSizeDelta(size);
        // Anchored positions count from the middle of the 1080 x 1920 screen: a centre of (540,
        // 1500) becomes (0, 540). For a parent that is not centred on the screen the subtraction
        // would not give screen pixels.
        rt.SetAnchoredPosition(centre - glm::vec2(540, 960));
        // The image is what the pointer hits. The pop-up below has no handler of its own and still
        // catches touches through it.
        rt.gameObject().AddComponent<ui::Image>();
        return rt;
    }
    // The delta is passed on as given and not worked out from the positions, so callers must keep
    // the two consistent.
    static bool Send(Phase phase, glm::vec2 at, int id = 0, glm::vec2 delta = {0, 0}) {
        return EventSystem::Instance().Route({id, phase, at, delta});
    }
};

TEST_F(UiEventsTest, ClicksReachTheTopmostWidgetThatCanvasGroupsLetThrough) {
    auto& button = Widget("Button", {540, 960}, {300, 120}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // A full-screen pop-up above the button (drawn later), with its own group.
    auto& popup = Widget("Popup", {540, 960}, {1080, 1920});
    auto& popupGroup = popup.gameObject().AddComponent<CanvasGroup>();
    auto& buttonGroup = button.gameObject().AddComponent<CanvasGroup>();

    struct Case {
        const char* name;
        bool popupBlocks;
        bool buttonInteractable;
        glm::vec2 at;
        // Whether the UI keeps the event, which is separate from whether a click results. A button
        // in a group that is not interactable still takes the touch but stays silent.
        bool taken;
        int clicks;
    } cases[] = {
        {"open pop-up catches the touch", true, true, {540, 960}, true, 0},
        {"closed pop-up lets it through", false, true, {540, 960}, true, 1},
        {"a group that is not interactable keeps the button quiet", false, false, {540, 960}, true, 0},
        {"beside the button the world gets it", false, true, {100, 100}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two flags do different work: blocksRaycasts decides whether the pop-up is hit at
        // all, interactable whether the button responds once hit.
        popupGroup.blocksRaycasts = c.popupBlocks;
        buttonGroup.interactable = c.buttonInteractable;
        clicks = 0;
        EXPECT_EQ(Send(Phase::Down, c.at), c.taken);
        EXPECT_EQ(Send(Phase::Up, c.at), c.taken);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiEventsTest, ClickNeedsTheReleaseOverThePressedButton) {
    auto& button = Widget("Button", {540, 960}, {300, 120}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Send(Phase::Down, {540, 960});
    EXPECT_TRUE(button.isPressed());
    // The button spans x from 390 to 690, so 900 is outside it. The release there must clear the
    // pressed state without a click.
    Send(Phase::Move, {900, 960}, 0, {360, 0});
    Send(Phase::Up, {900, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(UiEventsTest, DragsStayWithTheWidgetThatBeganThem) {
    auto& probe = Widget("Detector", {540, 960}, {200, 200}).gameObject().AddComponent<Probe>();
    auto& other = Widget("Other", {540, 1500}, {200, 200}).gameObject().AddComponent<Probe>();

    ASSERT_TRUE(Send(Phase::Down, {540, 960}));
    // The press alone gives no "begin": the pointer has moved 5 pixels here and 20 after the next
    // event, which crosses the threshold.
    Send(Phase::Move, {545, 960}, 0, {5, 0});      // inside the threshold: no drag yet
    Send(Phase::Move, {560, 960}, 0, {15, 0});     // begins
    Send(Phase::Move, {540, 1500}, 0, {-20, 540});  // over the other widget: still ours
    EXPECT_TRUE(Send(Phase::Up, {540, 1500}));

    // The move that crosses the threshold yields both "begin" and the first "drag". On release,
    // "up" comes before "end".
    const std::vector<std::string> expected{"down", "begin", "drag", "drag", "up", "end"};
    EXPECT_EQ(probe.events, expected);
    EXPECT_TRUE(other.events.empty());
    // The 5 pixels moved before the drag began are left out: x is 15 - 20 = -5 and y is 0 + 540.
    EXPECT_EQ(probe.dragged, glm::vec2(-5, 540));  // the movement of each drag event since the one before
}

TEST_F(UiEventsTest, TwoFingersDragTwoWidgetsAndUntakenPointersStayWithTheWorld) {
    auto& left = Widget("Left", {270, 960}, {200, 200}).gameObject().AddComponent<Probe>();
    auto& right = Widget("Right", {810, 960}, {200, 200}).gameObject().AddComponent<Probe>();
    Send(Phase::Down, {270, 960}, 1);
    Send(Phase::Down, {810, 960}, 2);
    // Finger 3 lands below both widgets. Since its press was refused, its move and release must be
    // refused too, even while other fingers are dragging.
    EXPECT_FALSE(Send(Phase::Down, {540, 100}, 3));
    Send(Phase::Move, {270, 1000}, 1, {0, 40});
    Send(Phase::Move, {810, 900}, 2, {0, -60});
    EXPECT_FALSE(Send(Phase::Move, {540, 150}, 3, {0, 50}));
    EXPECT_FALSE(Send(Phase::Up, {540, 150}, 3));
    Send(Phase::Up, {270, 1000}, 1);
    Send(Phase::Up, {810, 900}, 2);
    EXPECT_EQ(left.dragged, glm::vec2(0, 40));
    EXPECT_EQ(right.dragged, glm::vec2(0, -60));
}

TEST_F(UiEventsTest, AWidgetDestroyedWhilePressedIsForgotten) {
    auto& probe = Widget("Doomed", {540, 960}, {200, 200}).gameObject().AddComponent<Probe>();
    Send(Phase::Down, {540, 960});
    // Destroyed at once, in the middle of a press. The events that follow must not reach the
    // component, and the probe reference must not be read from here on.
    DestroyImmediate(probe.gameObject());
    Send(Phase::Move, {600, 960}, 0, {60, 0});
    EXPECT_TRUE(Send(Phase::Up, {600, 960}));  // still the UI's pointer, and nothing to call
}

TEST_F(UiEventsTest, SliderFollowsThePointerAlongItsArea) {
    auto& rt = Widget("Slider", {540, 960}, {800, 60});
    auto& slider = rt.gameObject().AddComponent<Slider>();
    auto& fill = RectTransform::Create("Fill", &rt.transform());
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // The slider is 800 wide around x = 540, so it runs from 140 to 940. 340 gives 200 / 800 =
    // 0.25 and 740 gives 600 / 800 = 0.75.
    Send(Phase::Down, {340, 960});                  // a quarter along
    Send(Phase::Move, {740, 960}, 0, {400, 0});     // three quarters
    Send(Phase::Move, {2000, 960}, 0, {1260, 0});   // beyond the end: clamped
    Send(Phase::Up, {2000, 960});
    // One value for the press and one for each move; the release adds none.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
    EXPECT_NEAR(heard[1], 0.75f, 1e-4f);
    EXPECT_EQ(heard[2], 1.0f);
    // The fill shows the value through its right anchor, so a full slider puts it at 1.
    EXPECT_EQ(fill.anchorMax().x, 1.0f);

    // With whole numbers on and the range widened to 10, 3.4 is rounded to 3 instead of being
    // clamped to the old end.
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    slider.SetValue(3.4f);
    EXPECT_EQ(slider.value(), 3.0f);
}

TEST_F(UiEventsTest, ToggleFlipsAndInputFieldTakesDigitsWhileFocused) {
    auto& toggle = Widget("Toggle", {540, 500}, {100, 100}).gameObject().AddComponent<Toggle>();
    std::vector<bool> flips;
    toggle.onValueChanged.AddListener([&](bool on) { flips.push_back(on); });
    Send(Phase::Down, {540, 500});
    Send(Phase::Up, {540, 500});
    // The first flip reports false, so a new toggle starts switched on.
    EXPECT_EQ(flips, std::vector<bool>{false});

    auto& field = Widget("Field", {540, 1200}, {400, 100}).gameObject().AddComponent<InputField>();
    field.contentType = InputField::ContentType::IntegerNumber;
    field.characterLimit = 3;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    EventSystem::Instance().SubmitText("9");  // not focused yet: ignored
    Send(Phase::Down, {540, 1200});
    Send(Phase::Up, {540, 1200});
    ASSERT_TRUE(field.isFocused());
    // The letter is dropped and "-12" is kept, the minus sign counting towards the limit of 3.
    // That leaves no room for any of "345".
    EventSystem::Instance().SubmitText("-1a2");
    EventSystem::Instance().SubmitText("345");
    EXPECT_EQ(field.text(), "-12");
    // Takes off the last character, so "-12" becomes "-1", the text reported when the edit ends.
    EventSystem::Instance().SubmitBackspace();
    Send(Phase::Down, {100, 100});  // a press elsewhere ends the edit
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"-1"});
}

TEST_F(UiEventsTest, ScrollbarHandleCoversItsSizeAtItsValue) {
    auto& rt = Widget("Bar", {540, 960}, {1000, 40});
    auto& bar = rt.gameObject().AddComponent<Scrollbar>();
    auto& area = RectTransform::Create("Sliding Area", &rt.transform());
    area.Stretch();
    auto& handle = RectTransform::Create("Handle", &area.transform());
    bar.handleRect = &handle;
    struct Case {
        float size, value, from, to;
    } cases[] = {{0.5f, 0, 0, 0.5f}, {0.3f, 1, 0.7f, 1}, {1, 0.4f, 0, 1}, {0.2f, 0.5f, 0.4f, 0.6f}};
    for (const Case& c : cases) {
        bar.SetSize(c.size);
        bar.SetValue(c.value);
        EXPECT_NEAR(handle.anchorMin().x, c.from, 1e-5f);
        EXPECT_NEAR(handle.anchorMax().x, c.to, 1e-5f);
    }
    // Dragging puts the handle's centre under the pointer.
    bar.SetSize(0.2f);
    // The bar runs from x = 40 to 1040, so 840 is 0.8 along. Centred there, a handle of 0.2 starts
    // at 0.7 out of a possible 0.8, a value of 0.875.
    Send(Phase::Down, {540 + 300, 960});
    EXPECT_NEAR(bar.value(), (0.8f - 0.1f) / 0.8f, 1e-4f);
    Send(Phase::Up, {540 + 300, 960});
}

}  // namespace
