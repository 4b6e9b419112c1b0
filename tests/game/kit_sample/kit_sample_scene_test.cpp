// The shipped "Kit Sample" scene played for a few seconds, clicked through the engine's UI input: the "+10"
// button awards coins, the upgrades buy, and the logging upgrade writes its line once per purchase.
#include "game/GameTypes.h"
#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/IdleEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Content.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using engine::LogLevel;

namespace {

constexpr const char* LoggerText = "Kit Sample: the logging upgrade was bought";

class KitSampleSceneTest : public engine::testing::EngineTest {
protected:
    KitSampleSceneTest() {
        Reset();
        RegisterGameTypes();
        engine::Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
        engine::Content::Current().LoadManifest();
        GetEngine().Scenes().LoadSceneNow("Kit Sample");
        StepFrames(1); // the store's first frame
    }
    ~KitSampleSceneTest() override { Reset(); }
    static void Reset() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        BasicIncrementalData::CurrentCoins = 0;
    }

    /// The object at a slash-separated path under the scene's canvas.
    engine::GameObject& Find(std::string_view path) {
        engine::Transform* at = nullptr;
        for (const auto& root : GetEngine().Scenes().ActiveScene().Roots())
            if (root->Name() == "Canvas")
                at = &root->GetTransform();
        while (at != nullptr && !path.empty()) {
            const std::size_t slash = path.find('/');
            at = at->Find(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        if (at == nullptr)
            throw std::runtime_error("no Canvas/" + std::string(path) + " in the scene");
        return at->GetGameObject();
    }
    std::string TextOf(std::string_view path) { return Find(path).GetComponent<engine::Text>()->GetText(); }
    /// A press and a release at the centre of the element, a frame each.
    void Tap(std::string_view path) {
        const engine::Vector2 centre = Find(path).GetComponent<engine::RectTransform>()->WorldRect().Center();
        World.HoldPointer(centre);
        StepFrames(1);
        World.ReleasePointer();
        StepFrames(1);
    }
    void TapPlus10(int times) {
        for (int i = 0; i < times; ++i)
            Tap("Plus10");
    }
    int LoggerLines() const {
        int n = 0;
        for (const engine::LogEntry& entry : Logs().Entries())
            n += entry.Level == LogLevel::Info && entry.Message == LoggerText ? 1 : 0;
        return n;
    }
};

TEST_F(KitSampleSceneTest, PlusTenAwardsCoinsAndTheUpgradesBuyWithThem) {
    EXPECT_EQ(TextOf("Coins/Amount"), "0");
    EXPECT_EQ(TextOf("Upgrades/SampleButton/Body/Price"), "25"); // 20 x 1.25 at level 1
    EXPECT_EQ(TextOf("Upgrades/LoggerButton/Body/Price"), "60"); // 40 x 1.5
    EXPECT_FALSE(Find("Upgrades/SampleButton/Body/BuyIndicator").ActiveSelf());

    TapPlus10(3);
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 30);
    EXPECT_EQ(TextOf("Coins/Amount"), "30");
    EXPECT_TRUE(Find("Upgrades/SampleButton/Body/BuyIndicator").ActiveSelf());
    EXPECT_FALSE(Find("Upgrades/LoggerButton/Body/BuyIndicator").ActiveSelf());

    Tap("Upgrades/SampleButton/Body");
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(TextOf("Coins/Amount"), "5");
    EXPECT_EQ(TextOf("Upgrades/SampleButton/Body/Level"), "Lvl <size=160%>2");
    EXPECT_EQ(TextOf("Upgrades/SampleButton/Body/Price"), "32");

    Tap("Upgrades/LoggerButton/Body"); // 5 coins for 60: the fail feedback only
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(LoggerLines(), 0);

    TapPlus10(6);
    Tap("Upgrades/LoggerButton/Body");
    EXPECT_EQ(BasicIncrementalData::CurrentCoins, 5);
    EXPECT_EQ(LoggerLines(), 1);
    EXPECT_EQ(TextOf("Upgrades/LoggerButton/Body/Level"), "Lvl <size=160%>2");
    EXPECT_EQ(TextOf("Upgrades/LoggerButton/Body/Price"), "90");

    StepSeconds(3); // the feedbacks play out
    EXPECT_EQ(TextOf("Coins/Amount"), "5");
    EXPECT_EQ(LoggerLines(), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

} // namespace
