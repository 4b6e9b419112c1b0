#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

class LayoutTest : public testing::EngineTest {
protected:
    Canvas& MakeCanvas(Vector2 reference, float match) {
        GameObject& go = GameObject::Create("Canvas");
        go.AddComponent<RectTransform>();
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.SetReferenceResolution(reference);
        canvas.SetMatchWidthOrHeight(match);
        canvas.ApplyLayout();
        return canvas;
    }
    RectTransform& MakeElement(Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                               Vector2 anchoredPosition, Vector2 sizeDelta) {
        GameObject& go = GameObject::Create("Element", &parent);
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    void Resize(int width, int height) {
        GetEngine().SetScreenSize(width, height);
        StepFrames(1);
    }
};

TEST_F(LayoutTest, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int Width, Height;
        float Match, Scale;
    };
    const Case cases[] = {
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},
        {1080, 1920, 0.5f, 1},
        {1080, 960, 0, 1},
        {1080, 960, 1, 0.5f},
        {1080, 960, 0.5f, std::sqrt(0.5f)},
        {2160, 1920, 0.25f, 2 * std::pow(0.5f, 0.25f)},
        {0, 0, 0, 1},
    };
    Canvas& canvas = MakeCanvas({1080, 1920}, 0);
    for (const Case& c : cases) {
        canvas.SetMatchWidthOrHeight(c.Match);
        Resize(c.Width, c.Height);
        EXPECT_NEAR(canvas.ScaleFactor(), c.Scale, 1e-4f)
            << c.Width << "x" << c.Height << " match " << c.Match;
        if (c.Width > 0) {
            ExpectNear(canvas.Size(), {c.Width / c.Scale, c.Height / c.Scale}, 1e-2f);
            // The canvas sits at the screen's centre, scaled, so its units map to pixels.
            const Vector3 p = canvas.GetTransform().Position();
            ExpectNear({p.x, p.y}, {c.Width / 2.0f, c.Height / 2.0f});
            EXPECT_NEAR(canvas.GetTransform().LocalScale().x, c.Scale, 1e-4f);
        }
    }
}

TEST_F(LayoutTest, ElementsStayAtTheirAnchorsWhenTheScreenIsResized) {
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    Transform& root = canvas.GetTransform();
    // A label in the top-right corner, a bar stretched along the bottom, a centred panel.
    RectTransform& corner = MakeElement(root, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40});
    RectTransform& bar = MakeElement(root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 60});
    RectTransform& panel = MakeElement(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 200});

    auto check = [&](float width, float height) {
        const float s = width / 540.0f;
        const Rect c = corner.WorldRect();
        ExpectNear(c.Max(), {width - 10 * s, height - 20 * s});
        ExpectNear(c.Size(), {100 * s, 40 * s});
        const Rect b = bar.WorldRect();
        ExpectNear(b.Min(), {20 * s, 30 * s});
        ExpectNear(b.Max(), {width - 20 * s, 90 * s});
        ExpectNear(panel.WorldRect().Center(), {width / 2, height / 2 + 100 * s});
        ExpectNear(corner.AnchoredPosition(), {-10, -20});
        ExpectNear(bar.AnchoredPosition(), {0, 30});
    };
    check(540, 960);
    Resize(1080, 1920);
    check(1080, 1920);
    Resize(540, 1200); // taller: matched on width, the canvas grows in height
    check(540, 1200);
    EXPECT_NEAR(bar.GetRect().width, 500, 1e-3f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    RectTransform& text =
        MakeElement(canvas.GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {200, 50});
    // A local move (as a tween does) is taken in as an anchored move...
    Transform& t = text.GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(15, 120, 0));
    ExpectNear(text.AnchoredPosition(), {15, 20});
    // ...and a world placement too (screen pixels).
    t.SetPosition({270, 480, 0});
    ExpectNear(text.AnchoredPosition(), {0, -480});
    Resize(1080, 1920);
    const Vector3 p = t.Position();
    ExpectNear({p.x, p.y}, {540, 960}); // still at the centre: its anchored position was kept
}

TEST_F(LayoutTest, ReparentingWithoutKeepingTheWorldPositionKeepsTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    GameObject& pooled = GameObject::Create("Item");
    RectTransform& item = pooled.AddComponent<RectTransform>();
    item.SetAnchorMin({0, 0});
    item.SetAnchorMax({0, 0});
    item.SetAnchoredPosition({50, 60});
    item.GetTransform().SetParent(&canvas.GetTransform(), false);
    const Rect r = item.WorldRect();
    ExpectNear(r.Center(), {50, 60});
}

TEST_F(LayoutTest, InsetsAndOffsetsFollowTheUsualRectangleModel) {
    // Parent 200 x 100 centred; child 50 x 20 centred at (10, 5).
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    RectTransform& parent =
        MakeElement(canvas.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    RectTransform& child =
        MakeElement(parent.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {50, 20});
    const Rect pr = parent.GetRect(), cr = child.GetRect();
    const Vector3 l = child.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(l.x + (parent.Pivot().x * pr.width + cr.XMin()), 85);
    EXPECT_FLOAT_EQ((1 - parent.Pivot().x) * pr.width - cr.XMax() - l.x, 65);
    const Vector2 oldMin = child.OffsetMin(), oldMax = child.OffsetMax();
    child.SetOffsetMin({oldMin.x - 65, oldMin.y});
    child.SetOffsetMax({oldMax.x - 35, oldMax.y});
    EXPECT_FLOAT_EQ(child.GetRect().width, 80);
    const Vector3 nl = child.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(nl.x + (0.5f * 200 + child.GetRect().XMin()), 20);
    EXPECT_FLOAT_EQ(0.5f * 200 - child.GetRect().XMax() - nl.x, 100);
    // Stretched anchors: the offsets are the corners' distances from the anchors.
    RectTransform& fill = MakeElement(parent.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    fill.SetOffsetMin({10, 5});
    fill.SetOffsetMax({-20, -15});
    const Rect f = fill.GetRect();
    EXPECT_FLOAT_EQ(f.width, 170);
    EXPECT_FLOAT_EQ(f.height, 80);
    ExpectNear(fill.OffsetMin(), {10, 5});
    ExpectNear(fill.OffsetMax(), {-20, -15});
    // Growing the parent moves its children's corners with it.
    parent.SetSizeDelta({300, 100});
    EXPECT_FLOAT_EQ(fill.GetRect().width, 270);
    EXPECT_FLOAT_EQ(fill.WorldRect().XMin(), parent.WorldRect().XMin() + 10);
}

TEST_F(LayoutTest, TheFrameLayoutFollowsElementsAddedActivatedAndDestroyed) {
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    Transform& root = canvas.GetTransform();
    auto corner = [&](Transform& parent) -> RectTransform& {
        return MakeElement(parent, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40});
    };
    // The Transform's own position, which only the layout writes (the rectangle's getters lay out first).
    auto topRight = [](const RectTransform& rt) {
        const Vector3 p = rt.GetTransform().Position();
        return Vector2{p.x, p.y};
    };
    RectTransform& shown = corner(root);
    RectTransform& hidden = corner(root);
    hidden.GetGameObject().SetActive(false);
    GameObject& doomed = GameObject::Create("Doomed", &root);
    corner(doomed.GetTransform());
    doomed.AddComponent<RectTransform>();
    StepFrames(3);
    Object::Destroy(doomed);
    StepFrames(1); // destroyed at the end of this frame; the next layouts must not reach it

    Resize(1080, 1920);
    RectTransform& added = corner(root);
    GameObject& panel = GameObject::Create("Panel", &root);
    panel.AddComponent<RectTransform>().SetSizeDelta({270, 480}); // a quarter of the canvas, centred
    RectTransform& nested = corner(panel.GetTransform());
    Resize(540, 1200); // taller: the canvas grows in height, so every corner element must move
    for (const RectTransform* rt : {&shown, &hidden, &added})
        ExpectNear(topRight(*rt), {540 - 10, 1200 - 20});
    ExpectNear(topRight(nested), {270 + 135 - 10, 600 + 240 - 20});

    hidden.GetGameObject().SetActive(true);
    StepFrames(1);
    ExpectNear(topRight(hidden), {540 - 10, 1200 - 20});
    EXPECT_EQ(root.GetGameObject().GetComponentsInChildren<RectTransform>(true).size(), 6u);
}

TEST_F(LayoutTest, TheFrameLayoutHandsRectanglesDownAStretchedChainAndThroughANestedCanvas) {
    Canvas& canvas = MakeCanvas({540, 960}, 0);
    // Inset 20 on every side, then its lower half, then a canvas filling that (laid out as an ordinary
    // element, being under the root canvas), then a label in that canvas's top-right corner.
    RectTransform& inset =
        MakeElement(canvas.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    RectTransform& lower = MakeElement(inset.GetTransform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& inner = MakeElement(lower.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner.GetGameObject().AddComponent<Canvas>();
    RectTransform& label = MakeElement(inner.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40});

    Resize(540, 1200);
    const Vector3 corner = label.GetTransform().Position(); // written by the frame's layout only
    ExpectNear({corner.x, corner.y}, {540 - 20 - 10, 20 + (1200 - 40) / 2 - 10});
    const Rect world = label.WorldRect();
    ExpectNear(world.Max(), {corner.x, corner.y});
    ExpectNear(world.Size(), {100, 40});
    ExpectNear(inner.WorldRect().Size(), {500, 580});
}

} // namespace
} // namespace engine
