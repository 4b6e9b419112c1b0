/*
 * Feeds tagged strings to the rich text parser and compares the resulting runs, each a piece of
 * text with its final size and colour. The run cache is held against a direct parse, and the tag
 * stripper against the bare text.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Color kWhite = Color::White();
const Color kRed = Color::Red();

struct RichTextCase {
    const char* Input;
    std::vector<TextRun> Expected;
};

// Closing a tag restores the value in force before its opening one. Size and colour are tracked
// apart, so closing a size inside an open colour leaves the colour alone.
TEST(RichText, ParsesSizeAndColourTagsAndKeepsMalformedOnesAsText) {
    const RichTextCase cases[] = {
        {"", {}},
        {"plain", {{"plain", 20, kWhite}}},
        {"<size=150%>+12$</size>", {{"+12$", 30, kWhite}}},
        {"a<size=50%>b</size>c", {{"a", 20, kWhite}, {"b", 10, kWhite}, {"c", 20, kWhite}}},
        {"<size=12.5>x", {{"x", 12.5f, kWhite}}},     // absolute size, left open
        {"<SIZE=200%>x</Size>", {{"x", 40, kWhite}}}, // tag names ignore case
        {"<color=red>Hi</color>", {{"Hi", 20, kRed}}},
        {"<color=\"red\">Hi", {{"Hi", 20, kRed}}},
        {"<color=#00FF00>g</color>", {{"g", 20, Color::Green()}}},
        {"<color=#0000ff80>b", {{"b", 20, {0, 0, 1, 128.0f / 255.0f}}}},
        {"<color=#F00>r", {{"r", 20, kRed}}},
        {"<color=red><color=blue>b</color>r</color>w",
         {{"b", 20, Color::Blue()}, {"r", 20, kRed}, {"w", 20, kWhite}}},
        {"<size=200%><color=red>x</size>y", {{"x", 40, kRed}, {"y", 20, kRed}}},
        {"</size>a</color>", {{"a", 20, kWhite}}}, // unmatched closing tags are dropped
        {"<size=150%", {{"<size=150%", 20, kWhite}}},
        {"<size=>a", {{"<size=>a", 20, kWhite}}},
        {"<size=abc%>a", {{"<size=abc%>a", 20, kWhite}}},
        {"<size=-50%>a", {{"<size=-50%>a", 20, kWhite}}},
        {"<size=5px>a", {{"<size=5px>a", 20, kWhite}}},
        {"<size = 50%>a", {{"<size = 50%>a", 20, kWhite}}},
        {"<color=#12>a", {{"<color=#12>a", 20, kWhite}}},
        {"<color=#GGHHII>a", {{"<color=#GGHHII>a", 20, kWhite}}},
        {"<color=mauve>a", {{"<color=mauve>a", 20, kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", 20, kWhite}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", 20, kWhite}}},
        {"<<size=50%>x", {{"<", 20, kWhite}, {"x", 10, kWhite}}},
        {"<size=1<color=red>x", {{"<size=1", 20, kWhite}, {"x", 20, kRed}}},
        {"é<size=50%>ü</size>", {{"é", 20, kWhite}, {"ü", 10, kWhite}}},
    };
    // The base is size 20 in white, so 150% gives 30 and 50% gives 10, while a number without a
    // percent sign is the size itself.
    for (const RichTextCase& c : cases)
        EXPECT_EQ(ParseRichText(c.Input, 20, kWhite), c.Expected) << c.Input;
}

TEST(RichText, TagColoursTakeTheTextsAlpha) {
    const auto runs = ParseRichText("a<color=#FF000080>b", 10, {1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Color, Color(1, 1, 1, 0.5f));
    // The tag's alpha is multiplied by the text's, not put in its place: 0.5 * 128 / 255 is about
    // 0.25.
    EXPECT_EQ(runs[1].Color, Color(1, 0, 0, 0.5f * 128.0f / 255.0f));
}

TEST(RichText, KeptRunsAreParsedAgainWhenTheTextSizeOrColourChanges) {
    RichTextRuns runs;
    std::string text = "<size=50%>a</size>b";
    EXPECT_EQ(runs.Of(text, 20, kWhite), ParseRichText(text, 20, kWhite));
    // The opening tag is ten characters long, so index 10 is the letter a. Address and length stay
    // the same, so a cache comparing only those would return the old runs.
    text[10] = 'c'; // the same storage, changed in place
    EXPECT_EQ(runs.Of(text, 20, kWhite), ParseRichText("<size=50%>c</size>b", 20, kWhite));
    EXPECT_EQ(runs.Of(text, 30, kWhite), ParseRichText(text, 30, kWhite));
    EXPECT_EQ(runs.Of(text, 30, kRed), ParseRichText(text, 30, kRed));
    EXPECT_TRUE(runs.Of("", 30, kRed).empty());
}

TEST(RichText, StripKeepsOnlyTheText) {
    // Recognised tags go, closing ones included; the b tag is not one of them, so it stays as
    // text.
    EXPECT_EQ(StripRichText("<size=150%>+12$</size> <color=red>ok</color> <b>"), "+12$ ok <b>");
}

} // namespace
} // namespace engine
