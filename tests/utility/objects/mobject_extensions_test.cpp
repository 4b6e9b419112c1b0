/*
 * Checks the helpers that search and empty a transform tree, wrap text in color tags, draw random
 * colors and log. The tree tests share one scene in which the name K occurs at three depths, so
 * the object found reveals the search order. Destruction takes effect in two stages, first for
 * references and at the end of the frame for child counts, which is why those checks stand on both
 * sides of a frame step. The color tests seed the engine's generator to make their draws
 * repeatable.
 */
#include "utility/MColorExtensions.h"
#include "utility/MLogExtensions.h"
#include "utility/MObjectExtensions.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Transform;
using Tessal::MColorExtensions;
using Tessal::MObjectExtensions;

namespace {

class MObjectExtensionsTest : public engine::testing::EngineTest {
protected:
    // Root K with children A (child K "deep", then grandchild X) and B named K, then C (child Y).
    GameObject* Root = nullptr;
    Transform* DeepK = nullptr;
    Transform* SecondK = nullptr;

    void SetUp() override {
        // Creation order fixes sibling order under the root as A, K, C, and the tests rely on it
        // when they take child 0.
        World.LoadScene("Tree", [this] {
            Root = &GameObject::Create("K");
            Transform& a = GameObject::Create("A", &Root->GetTransform()).GetTransform();
            DeepK = &GameObject::Create("K", &a).GetTransform();
            GameObject::Create("X", DeepK);
            SecondK = &GameObject::Create("K", &Root->GetTransform()).GetTransform();
            Transform& c = GameObject::Create("C", &Root->GetTransform()).GetTransform();
            GameObject::Create("Y", &c);
        });
    }
    Transform* R() { return &Root->GetTransform(); }
};

} // namespace

TEST_F(MObjectExtensionsTest, FindDeepChildSearchesBreadthFirstFromTheRoot) {
    struct Case {
        Transform* From;
        std::string Name;
        std::string FoundPath; // names from the root, "" for none
    };
    // Searching from A shows that the search stays below its starting point: the sibling K and the
    // root are not candidates.
    Transform* a = &R()->GetChild(0);
    const Case cases[] = {
        {R(), "K", "K"},       // the root is itself a candidate
        {a, "K", "K/A/K"},     // below A only its own child
        {R(), "X", "K/A/K/X"}, // third level
        {R(), "Y", "K/C/Y"},   // third level, after the parents' order
        {R(), "k", ""},        // case-sensitive
        {R(), "Missing", ""},
    };
    // Climbs from the match to the root and puts each parent's name in front, so three objects
    // with the same name can be told apart.
    auto path = [](Transform* t) {
        std::string p;
        for (; t != nullptr; t = t->Parent())
            p = t->GetGameObject().Name() + (p.empty() ? "" : "/" + p);
        return p;
    };
    for (const Case& c : cases) {
        Transform* found = MObjectExtensions::FindDeepChild(c.From, c.Name);
        EXPECT_EQ(found == nullptr ? "" : path(found), c.FoundPath) << c.Name;
    }
}

TEST_F(MObjectExtensionsTest, FindDeepChildPrefersTheShallowerMatch) {
    // The root is itself a candidate and would match K first, so it is renamed to leave only the
    // two lower ones.
    Root->SetName("Root");
    // A's child K is on the second level, the sibling B named K on the first.
    EXPECT_EQ(MObjectExtensions::FindDeepChild(R(), "K"), SecondK);
    EXPECT_THROW(MObjectExtensions::FindDeepChild(nullptr, "K"), engine::NullReferenceException);
}

TEST_F(MObjectExtensionsTest, DestroyChildrenRemovesEveryChildAtTheEndOfTheFrame) {
    // X has no children, so this call must leave both X and its place under its parent alone.
    Transform* leaf = &DeepK->GetChild(0);
    MObjectExtensions::DestroyChildren(leaf);
    EXPECT_EQ(DeepK->ChildCount(), 1) << "no children: nothing happens";

    // The reference watches an object two levels below the root, which shows that destruction
    // reaches past the direct children.
    engine::Ref<GameObject> deep(DeepK->GetGameObject());
    MObjectExtensions::DestroyChildren(R());
    // The children are marked but not yet detached, so code in the same frame that counts them
    // still sees all three.
    EXPECT_EQ(R()->ChildCount(), 3) << "still present in the same frame";
    EXPECT_FALSE(deep) << "the whole subtree goes";
    StepFrames(1);
    EXPECT_EQ(R()->ChildCount(), 0);
    // Only the children go; the object passed in survives.
    EXPECT_FALSE(Root->IsDestroyed());
    EXPECT_THROW(MObjectExtensions::DestroyChildren(nullptr), engine::NullReferenceException);
}

TEST(MColorExtensions, ColorStrWrapsTheText) {
    // Text and color are inserted as given, so empty input still produces both tags.
    EXPECT_EQ(MColorExtensions::ColorStr("Hi", "red"), "<color=red>Hi</color>");
    EXPECT_EQ(MColorExtensions::ColorStr("", "#FF0000"), "<color=#FF0000></color>");
    EXPECT_EQ(MColorExtensions::ColorStr({}, {}), "<color=></color>");
}

TEST(MColorExtensions, RandomColorsStayInTheirRangesAndAreOpaque) {
    // A fixed seed makes the search for both extremes below give the same outcome on each run.
    engine::Random::InitState(3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        // The argument picks the overload, Color32 or Color. Its content does not carry over: the
        // Color passed below has alpha 0 and the result has 1.
        const engine::Color32 c = MColorExtensions::RandomColor(engine::Color32{});
        for (std::uint8_t channel : {c.r, c.g, c.b}) {
            ASSERT_GE(channel, 1);
            ASSERT_LE(channel, 254);
            // 20000 colors give 60000 channel values. Spread evenly over 1 to 254 that is about
            // 236 per value, so both ends should turn up.
            sawLow = sawLow || channel == 1;
            sawHigh = sawHigh || channel == 254;
        }
        ASSERT_EQ(c.a, 255);
        const engine::Color f = MColorExtensions::RandomColor(engine::Color{0, 0, 0, 0});
        ASSERT_TRUE(f.r >= 0 && f.r <= 1 && f.g >= 0 && f.g <= 1 && f.b >= 0 && f.b <= 1);
        ASSERT_EQ(f.a, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);

    engine::Random::InitState(11);
    const float r = engine::Random::Value(), g = engine::Random::Value(), b = engine::Random::Value();
    // Seeding again replays the same three draws, so the color must consist of them in that order.
    engine::Random::InitState(11);
    EXPECT_EQ(MColorExtensions::RandomColor(engine::Color{}), (engine::Color{r, g, b, 1}))
        << "drawn red, green, blue";
}

TEST(MLogExtensions, NoneOfThemWrites) {
    // Capturing starts before the calls so that anything they wrote would be caught. A null object
    // and a missing message list must be accepted as well.
    engine::LogCapture capture;
    Tessal::MLogExtensions::Log(nullptr, {"a", "b"});
    Tessal::MLogExtensions::LogError(nullptr, {"failure"});
    Tessal::MLogExtensions::LogWarning(nullptr);
    Tessal::MLogExtensions::LogSuccess(nullptr, {"done"});
    EXPECT_TRUE(capture.Entries().empty());
}
