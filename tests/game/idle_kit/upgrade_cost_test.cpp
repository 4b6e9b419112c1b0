/*
 * Pins down the prices an upgrade asks at each level, and the way its asset is read from JSON. The
 * price tests build upgrades in memory and expect base times multiplier to the power of the level,
 * rounded to hundredths, ceiled to a whole number and held within the 32-bit range. The asset
 * tests write files into a folder of their own, make it the content root and load by asset name,
 * so they don't depend on the shipped assets.
 */
#include "game/idle_kit/IncrementalUpgradeSO.h"

#include "engine/serialization/Content.h"
#include "engine/serialization/ContentError.h"
#include "game/GameTypes.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

// Sets just the two fields that the price tests vary; the rest keep the class defaults.
IncrementalUpgradeSO Upgrade(std::int32_t base, float multiplier) {
    IncrementalUpgradeSO upgrade;
    upgrade.cost_Base = base;
    upgrade.cost_Multiplier = multiplier;
    return upgrade;
}

struct CostCase {
    std::int32_t Base;
    float Multiplier;
    std::int32_t Level;
    std::int32_t Price;
};

TEST(UpgradeCostTest, WorkedExamples) {
    // 100 x 1.2 at level 1 is 12000.0009765625 after the factor 100: rounding to hundredths first keeps
    // it at 120. 50 x 1.5^2 is 112.5, ceiled upwards. 100 x 1.5^45 is about 8.4 billion and saturates.
    const CostCase cases[] = {
        {100, 1.2f, 0, 100},      {100, 1.2f, 1, 120},         {100, 1.2f, 2, 144},  {100, 1.2f, 3, 173},
        {100, 1.2f, 4, 208},      {100, 1.2f, 5, 249},         {50, 1.5f, 1, 75},    {50, 1.5f, 2, 113},
        {50, 1.5f, 3, 169},       {100, 1.15f, 1, 115},        {100, 1.15f, 2, 133}, {100, 1.15f, 3, 153},
        {100, 1.15f, 4, 175},     {100, 1.15f, 5, 202},        {10, 1.1f, 2, 13},    {25, 2.0f, 10, 25600},
        {25, 2.0f, 20, 26214400}, {100, 1.5f, 45, 2147483647},
    };
    for (const CostCase& c : cases)
        EXPECT_EQ(Upgrade(c.Base, c.Multiplier).CalculateCost(c.Level), c.Price)
            << c.Base << " x " << c.Multiplier << "^" << c.Level;
}

// Single precision sets the limit: 671091 x 100 = 67109100 lies halfway between two floats 8 apart
// and becomes 67109104, so the price 671091.04 is ceiled to 671092.
TEST(UpgradeCostTest, LevelZeroIsTheBaseUpToTheLastExactProduct) {
    // ASSERT stops at the first wrong base; EXPECT could print hundreds of thousands of failures.
    for (std::int32_t base = 0; base <= 671090; ++base)
        ASSERT_EQ(Upgrade(base, 1.2f).CalculateCost(0), base) << base;
    // From 671091 on, base times 100 is no longer exact in single precision.
    EXPECT_EQ(Upgrade(671091, 1.2f).CalculateCost(0), 671092);
}

// The list goes up to the int maximum, which a float can't hold exactly; a power of one must still
// leave 137 untouched.
TEST(UpgradeCostTest, AMultiplierOfOneKeepsTheBaseAtEveryLevel) {
    for (std::int32_t level : {0, 1, 2, 10, 1000, 16777216, 2147483647})
        EXPECT_EQ(Upgrade(137, 1.0f).CalculateCost(level), 137) << level;
}

// At level 196 the product, factor 100 included, is about 3.27e38, just under the largest float,
// so both sides of the step to infinity are covered.
TEST(UpgradeCostTest, OverflowAndNaNNeverGiveANegativePrice) {
    // From level 197 on the float product is +infinity: the int maximum, like every finite overflow.
    for (std::int32_t level : {196, 197, 500, 2147483647})
        EXPECT_EQ(Upgrade(100, 1.5f).CalculateCost(level), 2147483647) << level;
    // Converting NaN to an integer is undefined in C++, so the price needs a defined result here:
    // 0.
    EXPECT_EQ(Upgrade(100, std::numeric_limits<float>::quiet_NaN()).CalculateCost(3), 0);
    // 0 times infinity is NaN.
    EXPECT_EQ(Upgrade(0, 1.5f).CalculateCost(300), 0);
}

TEST(UpgradeCostTest, NegativePricesRoundTheSameWayAndSaturateBelow) {
    EXPECT_EQ(Upgrade(-50, 1.5f).CalculateCost(2), -112); // -112.5 is ceiled towards zero
    EXPECT_EQ(Upgrade(-100, 1.2f).CalculateCost(1), -120);
    // Level 45 gives a finite value of about -8.4 billion, level 300 negative infinity; both must
    // end at the int minimum.
    EXPECT_EQ(Upgrade(-100, 1.5f).CalculateCost(45), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Upgrade(-100, 1.5f).CalculateCost(300), std::numeric_limits<std::int32_t>::min());
}

// A negative level divides by the multiplier and isn't clamped to level 0: 100 / 2^3 = 12.5,
// ceiled to 13.
TEST(UpgradeCostTest, NegativeLevelsShrinkThePrice) {
    EXPECT_EQ(Upgrade(100, 2.0f).CalculateCost(-1), 50);
    EXPECT_EQ(Upgrade(100, 2.0f).CalculateCost(-3), 13); // 12.5
}

class UpgradeAssetTest : public engine::testing::EngineTest {
protected:
    UpgradeAssetTest() {
        RegisterGameTypes();
        engine::Content::Current().SetRoot(Files.Root());
    }
    // Members are built before the constructor body runs, so the folder's root is ready when the
    // constructor passes it on.
    engine::testing::ContentFolder Files;
};

TEST_F(UpgradeAssetTest, TheAssetFileSetsEveryField) {
    Files.Write("assets/Icon.json", R"({"Type": "Sprite", "Fields": {"Path": "sprites/icon.png"}})");
    // The Sprite field holds an asset name, "Icon", which stands for assets/Icon.json without
    // folder or extension.
    Files.Write("assets/Upgrade_Cars.json", R"({"Type": "IncrementalUpgradeSO", "Fields": {
        "Sprite": "Icon", "ImageBackgroundColor": {"r": 0.2, "g": 0.6, "b": 1, "a": 1},
        "cost_Base": 50, "cost_Multiplier": 1.5, "MaxLevel": 6}})");
    auto upgrade = engine::Content::Current().LoadAsset<IncrementalUpgradeSO>("Upgrade_Cars");
    ASSERT_TRUE(upgrade);
    ASSERT_TRUE(upgrade->Sprite);
    EXPECT_EQ(upgrade->Sprite->Path, "sprites/icon.png");
    EXPECT_EQ(upgrade->ImageBackgroundColor, (engine::Color{0.2f, 0.6f, 1, 1}));
    EXPECT_EQ(upgrade->MaxLevel, 6);
    EXPECT_EQ(upgrade->CalculateCost(2), 113);
}

TEST_F(UpgradeAssetTest, ABadFieldNamesTheFileAndTheField) {
    Files.Write("assets/Upgrade_Bad.json",
                R"({"Type": "IncrementalUpgradeSO", "Fields": {"cost_Base": "cheap"}})");
    // FAIL returns from the test without throwing, so the handler below sees only what the load
    // throws.
    try {
        engine::Content::Current().LoadAsset<IncrementalUpgradeSO>("Upgrade_Bad");
        FAIL() << "loaded";
    } catch (const engine::ContentException& e) {
        EXPECT_NE(std::string(e.what()).find("Upgrade_Bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cost_Base"), std::string::npos) << e.what();
    }
}

// Runs the real script through bash, twice on the same folder, so the second run meets a taken
// name.
TEST_F(UpgradeAssetTest, TheNewUpgradeScriptWritesAnAssetWithTheDefaultsUnderAFreeName) {
    const std::string script = IDLESHOP_CONTENT_DIR "/../scripts/new_upgrade.sh";
    const std::string command = "bash '" + script + "' '" + Files.Root() + "/assets' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(std::system(command.c_str()), 0); // the name is taken: the next one
    EXPECT_TRUE(std::filesystem::exists(Files.Root() + "/assets/Upgrade_.json"));
    EXPECT_TRUE(std::filesystem::exists(Files.Root() + "/assets/Upgrade_ 1.json"));
    // A default-built object supplies the expected values, so changing a default in the class
    // means changing the script too.
    const IncrementalUpgradeSO defaults;
    for (const char* name : {"Upgrade_", "Upgrade_ 1"}) {
        SCOPED_TRACE(name);
        auto upgrade = engine::Content::Current().LoadAsset<IncrementalUpgradeSO>(name);
        ASSERT_TRUE(upgrade);
        EXPECT_FALSE(upgrade->Sprite);
        EXPECT_EQ(upgrade->ImageBackgroundColor, defaults.ImageBackgroundColor);
        EXPECT_EQ(upgrade->cost_Base, defaults.cost_Base);
        EXPECT_EQ(upgrade->cost_Multiplier, defaults.cost_Multiplier);
        EXPECT_EQ(upgrade->MaxLevel, defaults.MaxLevel);
    }
}

} // namespace
