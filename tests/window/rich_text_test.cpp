// Rich-text tags split into runs.
#include "app/RichText.h"

#include <gtest/gtest.h>

namespace {

// Writes the parsed lines as one string, so that a case can be compared at a glance. Lines are
// joined by " | " and each run stands in brackets, followed by its size in percent and its colour
// only where these are set. No lines and a single empty line both give an empty string.
std::string Describe(const std::vector<app::TextLine>& lines) {
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (l > 0)
            out += " | ";
        for (const app::TextRun& run : lines[l]) {
            out += "[" + run.Text;
            if (run.SizeFactor != 1)
                out += " x" + std::to_string(int(run.SizeFactor * 100));
            if (run.Colour) {
                char hex[16];
                // Adding a half rounds to the nearest step, so 128 / 255 prints as 80 and not 7F.
                // Alpha is not shown.
                std::snprintf(hex, sizeof hex, " #%02X%02X%02X", int(run.Colour->r * 255 + 0.5f),
                              int(run.Colour->g * 255 + 0.5f), int(run.Colour->b * 255 + 0.5f));
                out += hex;
            }
            out += "]";
        }
    }
    return out;
}

TEST(RichText, TagsBecomeRuns) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    const Case cases[] = {
        {"", ""},
        {"12$", "[12$]"},
        {"1.5<size=70%>K</size>", "[1.5][K x70]"},
        {"<color=#FF8000>+12$</color> done", "[+12$ #FF8000][ done]"},
        {"<color=red>a<size=50%>b</size>c</color>", "[a #FF0000][b x50 #FF0000][c #FF0000]"},
        {"<COLOR=\"#0f0\">g</COLOR>", "[g #00FF00]"},
        {"two\nlines", "[two] | [lines]"},
        // Not tags: kept as they stand.
        {"a < b > c", "[a < b > c]"},
        {"<size=big>x", "[<size=big>x]"},
        {"<color=nonsense>x", "[<color=nonsense>x]"},
        {"</size>x", "[</size>x]"},
        {"<b>bold", "[<b>bold]"},
        {"open <size=50%", "[open <size=50%]"},
    };
    // The input text is added to the message because all cases share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(app::ParseRichText(c.Text)), c.Expected) << c.Text;
}

TEST(RichText, ColourForms) {
    // Eight digits carry alpha last: hex 80 is 128.
    EXPECT_EQ(app::ParseColour("#ffffff80")->a, 128 / 255.0f);
    EXPECT_EQ(app::ParseColour("White")->g, 1.0f);
    // Five digits, digits that are not hex and empty text all give no colour.
    EXPECT_FALSE(app::ParseColour("#12345"));
    EXPECT_FALSE(app::ParseColour("#GG0000"));
    EXPECT_FALSE(app::ParseColour(""));
}

} // namespace
