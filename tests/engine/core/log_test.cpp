/*
 * Pins how text of any length is cut before it goes into a log line. The first two tests call the
 * string helpers directly; the last one passes a huge scene name to both load calls and reads the
 * captured log back. The limit counts bytes, but a multi-byte character that doesn't fit is left
 * out whole.
 */
#include "engine/core/Log.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

using engine::Log;
using engine::LogLevel;

namespace {

TEST(LogQuotedTest, ShortNamesStandWholeAndLongOnesAreCutAtAWholeCharacter) {
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    struct Case {
        std::string Name;
        std::string Expected;
    };
    // The limit is 64 bytes and the bracketed count is the full name's: 63 + 3 + 1 = 67.
    const Case cases[] = {
        {"", "''"},
        {"Level 1", "'Level 1'"},
        {std::string(64, 'a'), "'" + std::string(64, 'a') + "'"},
        {std::string(65, 'a'), "'" + std::string(64, 'a') + "...' (65 bytes)"},
        // A euro sign across the cut goes whole; one that ends at the cut stays.
        {std::string(63, 'a') + euro + "b", "'" + std::string(63, 'a') + "...' (67 bytes)"},
        {std::string(62, 'a') + euro + "b", "'" + std::string(62, 'a') + "...' (66 bytes)"},
        {std::string(61, 'a') + euro + "bc", "'" + std::string(61, 'a') + euro + "...' (66 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::Quoted(c.Name), c.Expected) << c.Name;
}

TEST(LogShortenedTest, KeepsWhatFitsAndCutsTheRestAtAWholeCharacter) {
    EXPECT_EQ(Log::Shortened("", 0), "");
    EXPECT_EQ(Log::Shortened("abc", 3), "abc");
    EXPECT_EQ(Log::Shortened("abcd", 3), "abc... (4 bytes)");
    // The two-byte character would end at byte 4, past the limit of 3, so the cut falls back to
    // "ab".
    EXPECT_EQ(Log::Shortened("ab\xC3\xA9", 3), "ab... (4 bytes)");
}

class SceneLogTest : public engine::testing::EngineTest {};

TEST_F(SceneLogTest, AnUnknownSceneOfAHundredMegabytesIsOneShortLine) {
    const std::string name = "Level " + std::string(100 << 20, '9');
    GetEngine().Scenes().LoadScene(name);
    GetEngine().Scenes().LoadSceneNow(name);
    // One error from each load call; asserted first, so the loop below can't pass on an empty log.
    ASSERT_EQ(Logs().Count(LogLevel::Error), 2);
    for (const auto& entry : Logs().Entries()) {
        EXPECT_LT(entry.Message.size(), 200u);
        // "Level " takes 6 of the 64 bytes, which leaves 58 nines; the total is 100 * 1048576 + 6.
        EXPECT_EQ(entry.Message, "Scene 'Level " + std::string(58, '9') +
                                     "...' (104857606 bytes) couldn't be "
                                     "loaded because it has not been added to the build settings");
    }
}

} // namespace
