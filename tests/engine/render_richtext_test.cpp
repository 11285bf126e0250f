/*
 * Parses marked-up strings with ParseRichText and checks the styled runs that come back. One table
 * goes from plain text through colour, size and bold tags to malformed markup, and every case
 * starts from the same base colour and a size of 36. A second test covers parsing with rich text
 * switched off, and StripRichText, which drops the tags and keeps what stands between them.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using namespace engine;

namespace {

const Color kBase{0.5f, 0.5f, 0.5f, 1};

// The defaults repeat the base style given to the parser, so a case states only what its tags
// change.
struct Expected {
    std::u32string text;
    Color color = kBase;
    float size = 36;
    bool bold = false;
};

struct Case {
    const char* name;
    std::string input;
    std::vector<Expected> runs;
};

TEST(RichTextTest, SplitsTaggedTextIntoStyledRuns) {
    const Color green = Color32(0x95, 0xff, 0x5c);
    const Color yellow{1, 1, 0, 1};
    // A percentage scales the base size, 36 * 0.5 = 18, while a plain number replaces it. Markup
    // that is not understood stays in the text as typed.
    const Case cases[] = {
        {"plain", "YOU WIN", {{U"YOU WIN"}}},
        {"hex colour", "<color=#95ff5c>UiManager Set</color>", {{U"UiManager Set", green}}},
        {"named colour inside text", "This map is already <color=yellow>COMPLETED</color>",
         {{U"This map is already "}, {U"COMPLETED", yellow}}},
        {"quoted name and alpha", "<color=\"red\">a</color><color=#00ff0080>b</color>",
         {{U"a", {1, 0, 0, 1}}, {U"b", {0, 1, 0, 128 / 255.0f}}}},
        {"nesting", "<b>x<color=red>y</color></b>z", {{U"x", kBase, 36, true}, {U"y", {1, 0, 0, 1}, 36, true}, {U"z"}}},
        {"size absolute and percent", "<size=72>A</size><size=50%>b</size>", {{U"A", kBase, 72}, {U"b", kBase, 18}}},
        {"line break kept", "a\nb", {{U"a\nb"}}},
        {"unknown tag shown", "<blink>x</blink>", {{U"<blink>x</blink>"}}},
        {"bad colour shown", "<color=#12>x</color>", {{U"<color=#12>x</color>"}}},
        {"stray closing shown", "x</b>", {{U"x</b>"}}},
        {"unclosed bracket shown", "a < b", {{U"a < b"}}},
        {"unclosed tag styles the rest", "<color=red>on", {{U"on", {1, 0, 0, 1}}}},
        {"utf-8 and a bad byte", "\xE2\x98\x85\xFF", {{U"\u2605\uFFFD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextRun> runs = ParseRichText(c.input, kBase, 36);
        // The loop below indexes both vectors with one counter, so their lengths must agree first.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-4f);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        }
    }
}

TEST(RichTextTest, TagsAreTextWhenRichTextIsOffAndStrippedForReading) {
    const auto runs = ParseRichText("<color=red>x</color>", kBase, 36, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, U"<color=red>x</color>");
    EXPECT_EQ(StripRichText("<color=#95ff5c>UiManager Set</color> <b>now</b>"), "UiManager Set now");
}

}  // namespace
