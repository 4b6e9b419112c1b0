/*
 * Measures how far a child rectangle's edges lie inside its parent's, and checks the setter that
 * puts one edge at a given inset with a given size. The fixture builds a fresh parent and child
 * for each test, and the tests start from that geometry or set their own on the child. Results of
 * the setter are read back through the getters and through the child's offsets, which it moves
 * while the anchors stay put. Bad edge values and null rectangles must end in exceptions.
 */
#include "utility/MUIRectExtensions.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::RectEdge;
using engine::RectTransform;
using engine::Vector2;
using Tessal::MUIRectExtensions;

namespace {

class MUIRectTest : public engine::testing::EngineTest {
protected:
    // Both pointers are borrowed from the components created in SetUp; the fixture never deletes
    // them.
    RectTransform* Parent = nullptr;
    RectTransform* Child = nullptr;

    // Parent 200 x 100, pivot at its centre; child 50 x 20 centred on its pivot at local position (10, 5).
    void SetUp() override {
        World.LoadScene("Rects", [this] {
            engine::GameObject& parent = engine::GameObject::Create("Parent");
            Parent = &parent.AddComponent<RectTransform>();
            Parent->SetSizeDelta({200, 100});
            // Created under the parent's transform, because the child's anchors and offsets are
            // relative to that rectangle.
            Child =
                &engine::GameObject::Create("Child", &parent.GetTransform()).AddComponent<RectTransform>();
            Child->SetSizeDelta({50, 20});
            Child->SetAnchoredPosition({10, 5});
        });
    }
    // Passes the edge on unchecked, so the tests can also send it values outside the enumeration.
    float Inset(RectEdge edge) { return MUIRectExtensions::GetInsetFromParentEdge(Child, Parent, edge); }
};

} // namespace

// Around the parent's centre the parent spans x -100 to 100 and y -50 to 50, the child x -15 to 35
// and y -5 to 15. That gives left -15 + 100 = 85, right 100 - 35 = 65, top 50 - 15 = 35 and bottom
// -5 + 50 = 45.
TEST_F(MUIRectTest, InsetsFromEachEdge) {
    // The insets below rest on this position, so a wrong layout stops the test before they are
    // compared.
    ASSERT_EQ(Child->GetTransform().LocalPosition().x, 10.0f);
    EXPECT_EQ(MUIRectExtensions::GetInsetFromParentLeftEdge(Child, Parent), 85.0f);
    EXPECT_EQ(MUIRectExtensions::GetInsetFromParentRightEdge(Child, Parent), 65.0f);
    EXPECT_EQ(MUIRectExtensions::GetInsetFromParentTopEdge(Child, Parent), 35.0f);
    EXPECT_EQ(MUIRectExtensions::GetInsetFromParentBottomEdge(Child, Parent), 45.0f);
    EXPECT_EQ(Inset(RectEdge::Left), 85.0f);
    EXPECT_EQ(Inset(RectEdge::Right), 65.0f);
    EXPECT_EQ(Inset(RectEdge::Top), 35.0f);
    EXPECT_EQ(Inset(RectEdge::Bottom), 45.0f);

    // The child now spans x -125 to -75. Insets are signed and not clamped: left is -25, right 100
    // + 75 = 175.
    Child->SetAnchoredPosition({-100, 0}); // sticks out past the left edge
    EXPECT_EQ(Inset(RectEdge::Left), -25.0f);
    EXPECT_EQ(Inset(RectEdge::Right), 175.0f);
}

TEST_F(MUIRectTest, SetFromTheLeftEdgeMovesTheOffsets) {
    const Vector2 min = Child->OffsetMin(), max = Child->OffsetMax();
    // The left edge goes from -15 to -100 + 20 = -80, a shift of -65. The right edge goes from 35
    // to -80 + 80 = 0, a shift of -35, which leaves 100 on the right.
    MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(Child, Parent, RectEdge::Left, 20, 80);
    EXPECT_EQ(Child->OffsetMin().x, min.x - 65);
    EXPECT_EQ(Child->OffsetMax().x, max.x - 35);
    EXPECT_EQ(Child->OffsetMin().y, min.y);
    EXPECT_EQ(Child->OffsetMax().y, max.y);
    EXPECT_EQ(Inset(RectEdge::Left), 20.0f);
    EXPECT_EQ(Child->GetRect().width, 80.0f);
    EXPECT_EQ(Inset(RectEdge::Right), 100.0f);
}

TEST_F(MUIRectTest, EveryEdgeEndsAtItsInsetWithItsSize) {
    struct Case {
        RectEdge Edge;
        float NewInset, NewSize;
    };
    const Case cases[] = {{RectEdge::Left, 5, 30},
                          {RectEdge::Right, 12, 70},
                          {RectEdge::Top, 8, 40},
                          {RectEdge::Bottom, 0, 100}};
    // The setter changes the child, so each pass first restores the same anchors, size and
    // position.
    for (const Case& c : cases) {
        // Stretched anchors on x: they must stay as they are.
        Child->SetAnchorMin({0, 0.5f});
        Child->SetAnchorMax({1, 0.5f});
        // With anchors stretched over the parent's 200 units, the width is 200 - 150 = 50. A
        // setter that took the size delta for the size would fail here.
        Child->SetSizeDelta({-150, 20});
        Child->SetAnchoredPosition({10, 5});
        const bool horizontal = c.Edge == RectEdge::Left || c.Edge == RectEdge::Right;
        const float otherSize = horizontal ? Child->GetRect().height : Child->GetRect().width;
        // An edge on the other axis, whose inset and size must come through unchanged.
        const RectEdge across = horizontal ? RectEdge::Top : RectEdge::Left;
        const float otherInset = Inset(across);

        MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(Child, Parent, c.Edge, c.NewInset,
                                                                           c.NewSize);
        EXPECT_FLOAT_EQ(Inset(c.Edge), c.NewInset);
        EXPECT_FLOAT_EQ(horizontal ? Child->GetRect().width : Child->GetRect().height, c.NewSize);
        EXPECT_FLOAT_EQ(horizontal ? Child->GetRect().height : Child->GetRect().width, otherSize);
        EXPECT_FLOAT_EQ(Inset(across), otherInset);
        EXPECT_EQ(Child->AnchorMin(), (Vector2{0, 0.5f}));
        EXPECT_EQ(Child->AnchorMax(), (Vector2{1, 0.5f}));
    }
}

// Writing back the inset and size just read must leave both offsets as they were, for each edge in
// turn.
TEST_F(MUIRectTest, TheCurrentInsetAndSizeChangeNothing) {
    for (RectEdge edge : {RectEdge::Left, RectEdge::Right, RectEdge::Top, RectEdge::Bottom}) {
        const Vector2 min = Child->OffsetMin(), max = Child->OffsetMax();
        const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
        const float size = horizontal ? Child->GetRect().width : Child->GetRect().height;
        MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(Child, Parent, edge, Inset(edge),
                                                                           size);
        EXPECT_EQ(Child->OffsetMin(), min);
        EXPECT_EQ(Child->OffsetMax(), max);
    }
}

// Handlers are tried in order, so the first one of each block catches the wrong exception type and
// reports it. The getter's message must equal that of a default-constructed exception, while the
// setter's must name the parameter fixedEdge.
TEST_F(MUIRectTest, ABadEdgeIsAnInvalidEnumerationToTheGetterAndOutOfRangeToTheSetter) {
    const auto bad = static_cast<RectEdge>(-1);
    try {
        Inset(bad);
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeException&) {
        ADD_FAILURE() << "the getter's error is not an out-of-range error";
    } catch (const engine::InvalidEnumArgumentException& e) {
        EXPECT_STREQ(e.what(), engine::InvalidEnumArgumentException().what()) << "no message of its own";
    }
    try {
        MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(Child, Parent, bad, 1, 1);
        ADD_FAILURE() << "no error";
    } catch (const engine::InvalidEnumArgumentException&) {
        ADD_FAILURE() << "the setter's error is not an invalid-enumeration error";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("fixedEdge"), std::string::npos);
    }
}

// Both errors can also be caught as ArgumentException. The edge value here lies above the four
// valid ones, where the previous test uses a negative one.
TEST_F(MUIRectTest, BadEdgesAndAbsentRectanglesRaise) {
    const auto bad = static_cast<RectEdge>(4);
    EXPECT_THROW(Inset(bad), engine::ArgumentException);
    const Vector2 min = Child->OffsetMin(), max = Child->OffsetMax();
    try {
        MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(Child, Parent, bad, 1, 1);
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("fixedEdge"), std::string::npos);
    }
    // A rejected edge must leave the child untouched, so the check has to come before any offset
    // is written.
    EXPECT_EQ(Child->OffsetMin(), min);
    EXPECT_EQ(Child->OffsetMax(), max);

    // The edge is valid in these calls, so the null rectangle alone causes the exception, as child
    // or as parent.
    EXPECT_THROW(MUIRectExtensions::GetInsetFromParentLeftEdge(nullptr, Parent),
                 engine::NullReferenceException);
    EXPECT_THROW(MUIRectExtensions::GetInsetFromParentTopEdge(Child, nullptr),
                 engine::NullReferenceException);
    EXPECT_THROW(MUIRectExtensions::SetInsetAndSizeFromParentEdgeWithCurrentAnchors(nullptr, Parent,
                                                                                    RectEdge::Left, 1, 1),
                 engine::NullReferenceException);
}
