// The shipped "Kit Sample" scene played for a few seconds, clicked through the engine's UI input: the "+10"
// button awards coins, the upgrades buy, and the logging upgrade writes its line once per purchase.
#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/IdleEvents.h"

#include "tests/game/ShippedContentTest.h"

#include <gtest/gtest.h>

using engine::LogLevel;

namespace {

// Compared with whole log messages, so it has to match the text set in the shipped scene character
// for character.
constexpr const char* LoggerText = "Kit Sample: the logging upgrade was bought";

class KitSampleSceneTest : public ShippedContentTest {
protected:
    // The events and the coins are static and outlive a test's engine. They are reset before the
    // load, since clearing the events afterwards would also drop the handlers the scene's own
    // objects subscribed.
    KitSampleSceneTest() {
        Reset();
        GetEngine().Scenes().LoadSceneNow("Kit Sample");
        StepFrames(1); // the store's first frame
    }
    ~KitSampleSceneTest() override { Reset(); }
    static void Reset() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        BasicIncrementalData::CurrentCoins = 0;
    }

    void TapPlus10(int times) {
        for (int i = 0; i < times; ++i)
            Tap("Canvas/Plus10");
    }
    // Counts exact matches at Info level, so other lines logged by the scene do not disturb the
    // result.
    int LoggerLines() const {
        int n = 0;
        for (const engine::LogEntry& entry : Logs().Entries())
            n += entry.Level == LogLevel::Info && entry.Message == LoggerText ? 1 : 0;
        return n;
    }
};

TEST_F(KitSampleSceneTest, PlusTenAwardsCoinsAndTheUpgradesBuyWithThem) {
    EXPECT_EQ(TextOf("Canvas/Coins/Amount"), "0");
    EXPECT_EQ(TextOf("Canvas/Upgrades/SampleButton/Body/Price"), "25"); // 20 x 1.25 at level 1
    EXPECT_EQ(TextOf("Canvas/Upgrades/LoggerButton/Body/Price"), "60"); // 40 x 1.5
    EXPECT_FALSE(Find("Canvas/Upgrades/SampleButton/Body/BuyIndicator").ActiveSelf());

    // 30 coins lie between the two prices, 25 and 60, so just one of the two indicators may light
    // up.
    TapPlus10(3);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 30);
    EXPECT_EQ(TextOf("Canvas/Coins/Amount"), "30");
    EXPECT_TRUE(Find("Canvas/Upgrades/SampleButton/Body/BuyIndicator").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Upgrades/LoggerButton/Body/BuyIndicator").ActiveSelf());

    Tap("Canvas/Upgrades/SampleButton/Body");
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(TextOf("Canvas/Coins/Amount"), "5");
    EXPECT_EQ(TextOf("Canvas/Upgrades/SampleButton/Body/Level"), "Lvl <size=160%>2");
    // 20 x 1.25^2 is 31.25, ceiled to 32.
    EXPECT_EQ(TextOf("Canvas/Upgrades/SampleButton/Body/Price"), "32");

    Tap("Canvas/Upgrades/LoggerButton/Body"); // 5 coins for 60: the fail feedback only
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(LoggerLines(), 0);

    // Six taps bring 5 coins to 65, and the price of 60 leaves 5 again.
    TapPlus10(6);
    Tap("Canvas/Upgrades/LoggerButton/Body");
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(LoggerLines(), 1);
    EXPECT_EQ(TextOf("Canvas/Upgrades/LoggerButton/Body/Level"), "Lvl <size=160%>2");
    EXPECT_EQ(TextOf("Canvas/Upgrades/LoggerButton/Body/Price"), "90");

    // Lets delayed effects run, to show that none of them changes the label, repeats the purchase
    // line or logs a warning or error.
    StepSeconds(3); // the feedbacks play out
    EXPECT_EQ(TextOf("Canvas/Coins/Amount"), "5");
    EXPECT_EQ(LoggerLines(), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

} // namespace
