// Queueing at the gathering points and selection with the held pointer.
#include "tests/game/crowd/CrowdEvents.h"
#include "tests/game/crowd/SelectionScene.h"

#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crowd/Destroyer.h"
#include "game/shop/Shop.h"

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

/// The gathering point a customer was sent to, or -1: its destination lies within the scatter of one.
int SentTo(const Crowd& c) {
    const Vector3 d = CrowdTest::Agent(c).Destination();
    for (int i = 0; i < 4; ++i) {
        const Vector3 g = SelectionTest::Gathering[i];
        if (std::abs(d.x - g.x) <= 0.25f && std::abs(d.z - g.z) <= 0.25f && d.y == g.y)
            return i;
    }
    return -1;
}

Vector3 Grid(int i) {
    return {float(i % 10) * 1.2f - 6, 0, float(i / 10) * 1.2f - 18};
}

TEST_F(SelectionTest, TheListsLengthChoosesTheGatheringPointUpToTheLimit) {
    Scene();
    std::vector<Crowd*> queued;
    for (int i = 0; i < 70; ++i)
        queued.push_back(&Announce(Grid(i)));
    const std::pair<int, int> expected[] = {{1, 0},  {20, 0}, {21, 1}, {30, 1},
                                            {31, 2}, {40, 2}, {41, 3}, {70, 3}};
    for (auto [n, point] : expected)
        EXPECT_EQ(SentTo(*queued[std::size_t(n - 1)]), point) << "n = " << n;
    EXPECT_EQ(CrowdManager::_crowdsSpawned.size(), 70u);

    // The 71st is left where it was dropped, in no list, idle, and can still be selected.
    Crowd& extra = Announce({0, 0, 3});
    EXPECT_FALSE(Waiting(extra));
    EXPECT_EQ(Agent(extra).Destination(), Vector3::Zero());
    StepSeconds(1);
    EXPECT_EQ(Pos(extra), (Vector3{0, 0, 3}));
    World.HoldPointer(Centre);
    StepFrames(1);
    EXPECT_EQ(Agent(extra).Destination(), BuyPoint);
    EXPECT_EQ(Look(extra), SelectedColour);
    EXPECT_EQ(CrowdManager::_crowdsSpawned.size(), 70u);
}

TEST_F(SelectionTest, AQueuedCustomerDrawsItsScatterThenItsSpeed) {
    Scene();
    engine::Random::InitState(4242);
    const float ox = engine::Random::Range(-0.25f, 0.25f);
    const float oz = engine::Random::Range(-0.25f, 0.25f);
    const float speed = engine::Random::Range(3.5f, 5.0f);
    engine::Random::InitState(4242);
    Crowd& c = Announce(Grid(0));
    EXPECT_EQ(Agent(c).Destination(), (Gathering[0] + Vector3{ox, 0, oz}));
    EXPECT_EQ(Agent(c).Speed, speed);
}

TEST_F(SelectionTest, SelectingShrinksTheListSoLaterArrivalsGoByTheNewLength) {
    Scene();
    std::vector<Crowd*> waiting;
    for (int i = 0; i < 25; ++i)
        waiting.push_back(&Announce(Grid(i)));
    EXPECT_EQ(SentTo(*waiting.back()), 1);
    // Ten of them in the row in front of the camera: one frame of the held pointer takes all ten.
    for (int i = 0; i < 10; ++i) {
        waiting[std::size_t(i)]->GetTransform().SetPosition({0, 0, float(i)});
        waiting[std::size_t(i)]->Stop();
    }
    StepFrames(1);
    World.HoldPointer(Centre);
    StepFrames(1);
    EXPECT_EQ(Selections->size(), 10u);
    EXPECT_EQ(CrowdManager::_crowdsSpawned.size(), 15u);
    EXPECT_EQ(SentTo(Announce(Grid(40))), 0); // n = 16
}

TEST_F(SelectionTest, OneHoldSelectsEachIdleCustomerOnceWithOneFeedbackEach) {
    Scene();
    Crowd& a = Announce({0, 0, 0});
    Crowd& b = Announce({0, 0, 2});
    Crowd& c = Announce({0, 0, 4});
    for (Crowd* k : {&a, &b, &c})
        k->Stop(); // they stay in the row
    World.HoldPointer(Centre);
    StepFrames(10);
    EXPECT_EQ(Selections->size(), 3u);
    for (Crowd* k : {&a, &b, &c}) {
        EXPECT_EQ(Agent(*k).Destination(), BuyPoint);
        EXPECT_FALSE(Agent(*k).IsStopped());
        EXPECT_EQ(Look(*k), SelectedColour);
        EXPECT_FALSE(Waiting(*k));
    }
    EXPECT_TRUE(CrowdManager::_crowdsSpawned.empty());
}

TEST_F(SelectionTest, EveryCustomerOfOneSweepPopsItsWholeSwingAndSettlesBack) {
    Scene();
    std::vector<Crowd*> row;
    for (float z : {0.0f, 2.0f, 4.0f, 6.0f}) {
        row.push_back(&Announce({0, 0, z}));
        row.back()->Stop(); // they stay in the row
    }
    StepSeconds(1);
    std::vector<Vector3> base;
    for (Crowd* k : row)
        base.push_back(k->GetTransform().LocalScale());
    // One hold picks the whole row within the punch's 0.3 s; each customer's swing reaches most of the
    // punch's reach (0.2 times the damped wave's peak of about 0.76).
    World.HoldPointer(Centre);
    std::vector<float> reach(row.size(), 0.0f);
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        for (std::size_t i = 0; i < row.size(); ++i)
            reach[i] = std::max(reach[i], row[i]->GetTransform().LocalScale().y - base[i].y);
    }
    ASSERT_EQ(Selections->size(), row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(reach[i], 0.12f);
        EXPECT_EQ(row[i]->GetTransform().LocalScale(), base[i]);
    }
}

TEST_F(SelectionTest, TheScanStopsAtASelectedOrBusyCustomerAheadOfAnIdleOne) {
    Scene();
    Crowd& first = Announce({0, 0, 0});
    first.Stop();
    World.HoldPointer(Centre);
    StepFrames(1);
    ASSERT_EQ(Selections->size(), 1u);
    first.GetTransform().SetPosition({0, 0, 0}); // still in front
    Crowd& behind = Announce({0, 0, 3});
    behind.Stop();
    StepFrames(1);
    EXPECT_EQ(Selections->size(), 1u);
    EXPECT_EQ(Look(behind), DefaultColour);
    EXPECT_TRUE(Waiting(behind));

    // A shopper in front blocks the scan the same way.
    World.ReleasePointer();
    StepSeconds(0.2f);
    first.GetTransform().SetPosition({0, 0, 0});
    first.SetState(CrowdState::Shopping);
    World.HoldPointer(Centre);
    StepFrames(2);
    EXPECT_EQ(Selections->size(), 1u);
    EXPECT_TRUE(Waiting(behind));
    first.GetTransform().SetPosition({5, 0, 0}); // out of the way: the one behind is taken
    StepFrames(2);
    EXPECT_EQ(Selections->size(), 2u);
    EXPECT_FALSE(Waiting(behind));
}

TEST_F(SelectionTest, AReleaseStopsTheSelectedATenthOfASecondLater) {
    Scene();
    Crowd& c = Announce({0, 0, 0});
    c.Stop();
    World.HoldPointer(Centre);
    StepFrames(1);
    World.HoldPointer({10, 10}); // the pointer moves off: it stays selected while held
    StepFrames(20);
    World.ReleasePointer();
    StepFrames(1);
    const float released = engine::Time::TimeSinceStart();
    EXPECT_FALSE(Agent(c).IsStopped());
    while (!Agent(c).IsStopped() && engine::Time::TimeSinceStart() - released < 1)
        StepFrames(1);
    const float stoppedAfter = engine::Time::TimeSinceStart() - released;
    EXPECT_GE(stoppedAfter, 0.1f - 1e-4f);
    EXPECT_LE(stoppedAfter, 0.1f + engine::testing::TestWorld::FrameTime + 1e-4f);
    EXPECT_EQ(Look(c), DefaultColour);
    EXPECT_EQ(Agent(c).Speed, 10);
    EXPECT_EQ(c.State(), CrowdState::Idle);
    EXPECT_FALSE(Waiting(c)); // in neither list, and selectable again
    c.GetTransform().SetPosition({0, 0, 0});
    World.HoldPointer(Centre);
    StepFrames(1);
    EXPECT_EQ(Selections->size(), 2u);
}

TEST_F(SelectionTest, ACustomerThatReachedTheShopIsNotStopped) {
    Scene();
    Crowd& reached = Announce({0, 0, 0});
    Crowd& walking = Announce({0, 0, 2});
    reached.Stop();
    walking.Stop();
    World.HoldPointer(Centre);
    StepFrames(1);
    ASSERT_EQ(Selections->size(), 2u);
    Shop::OnCrowdShopping.Raise(reached); // as the shop does when it enters
    reached.SetState(CrowdState::Shopping);
    World.ReleasePointer();
    StepSeconds(0.3f);
    EXPECT_FALSE(Agent(reached).IsStopped());
    EXPECT_EQ(Look(reached), SelectedColour);
    EXPECT_TRUE(Agent(walking).IsStopped());
}

TEST_F(SelectionTest, TheExitTakesACustomerOffBothLists) {
    Scene();
    Crowd& waiting = Announce(Grid(0));
    Crowd& selected = Announce({0, 0, 0});
    selected.Stop();
    World.HoldPointer(Centre);
    StepFrames(1);
    World.ReleasePointer();
    Destroyer::OnCrowdDestroyed.Raise(waiting);
    Destroyer::OnCrowdDestroyed.Raise(selected);
    EXPECT_TRUE(CrowdManager::_crowdsSpawned.empty());
    StepSeconds(0.3f);
    EXPECT_FALSE(Agent(selected).IsStopped()); // it left the selection before the delayed stop
}

TEST_F(SelectionTest, WithoutTheEffectsManagerTheCustomerIsSelectedButNotSent) {
    Scene(4, /*withEffects=*/false);
    Crowd& a = Announce({0, 0, 0});
    Crowd& b = Announce({0, 0, 2});
    a.Stop();
    b.Stop();
    World.HoldPointer(Centre);
    StepFrames(3);
    EXPECT_TRUE(Logs().Contains("Crowd Manager: Service EffectsManager not found", LogLevel::Error));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1); // later frames end at it as an already selected customer
    EXPECT_FALSE(Waiting(a));
    EXPECT_TRUE(Agent(a).IsStopped());
    EXPECT_EQ(Look(a), DefaultColour);
    EXPECT_TRUE(Waiting(b)); // never reached
    World.ReleasePointer();
    StepSeconds(0.2f);
    a.GetTransform().SetPosition({5, 0, 0});
    World.HoldPointer(Centre); // a stopped customer is no longer selected: the next press takes b
    StepFrames(1);
    EXPECT_FALSE(Waiting(b));
}

TEST_F(SelectionTest, APressOnAButtonIsTheUIsAndStartsNoStop) {
    Scene(4, true, [] {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().SetReferenceResolution({540, 960});
        GameObject& button = GameObject::Create("Upgrade", &canvas.GetTransform());
        button.AddComponent<engine::RectTransform>().SetSizeDelta({300, 300}); // over the row of customers
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
    });
    Crowd& under = Announce({0, 0, 0});
    under.Stop();
    StepFrames(1);
    const int pending = GetEngine().Tasks().PendingCount();
    World.HoldPointer(Centre);
    StepFrames(5);
    EXPECT_TRUE(Selections->empty());
    EXPECT_TRUE(Waiting(under));
    EXPECT_EQ(Look(under), DefaultColour);
    World.ReleasePointer(); // a click on the button, not a world release
    StepFrames(1);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), pending); // no delayed stop started

    // A press that starts beside the button is the world's, even when it moves over the button.
    World.HoldPointer({20, 20});
    StepFrames(1);
    World.HoldPointer(Centre);
    StepFrames(1);
    EXPECT_EQ(Selections->size(), 1u);
    World.ReleasePointer();
    StepFrames(1);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), pending + 1);
}

TEST_F(SelectionTest, TheDelayedStopLeavesDestroyedCustomersAndManagersAlone) {
    Scene();
    Crowd& gone = Announce({0, 0, 0});
    Crowd& kept = Announce({0, 0, 2});
    gone.Stop();
    kept.Stop();
    World.HoldPointer(Centre);
    StepFrames(1);
    World.ReleasePointer();
    StepFrames(1);
    engine::Object::Destroy(gone.GetGameObject());
    StepSeconds(0.2f);
    EXPECT_TRUE(Agent(kept).IsStopped());

    // A level change within the tenth of a second: the stop finds its manager gone and does nothing.
    kept.GetTransform().SetPosition({0, 0, 0});
    World.HoldPointer(Centre);
    StepFrames(2);
    World.ReleasePointer();
    StepFrames(1);
    World.LoadScene("Next", [] {});
    StepSeconds(0.3f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SelectionTest, TheBuyPointIsShownInTheScenePreview) {
    Scene();
    auto& render = GetEngine().GetSystem<engine::RenderSystem>();
    render.SetPlaying(false);
    std::vector<engine::GizmoDraw> gizmos;
    render.CollectGizmos(gizmos);
    ASSERT_EQ(gizmos.size(), 1u);
    EXPECT_EQ(gizmos[0].Shape, engine::GizmoDraw::GizmoShape::SolidSphere);
    EXPECT_EQ(gizmos[0].Center, BuyPoint);
    EXPECT_EQ(gizmos[0].Size, (Vector3{1, 1, 1}));
    render.SetPlaying(true);
    gizmos.clear();
    render.CollectGizmos(gizmos);
    EXPECT_TRUE(gizmos.empty());
}

TEST_F(SelectionTest, FewerThanFourGatheringPointsIsReportedOnceWithTheScene) {
    Scene(3);
    EXPECT_TRUE(
        Logs().Contains("the scene 'Level' gives the crowd manager 3 gathering points", LogLevel::Error));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    for (int i = 0; i < 40; ++i)
        Announce(Grid(i));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    Crowd& c = Spawn(Grid(40)); // n = 41 needs the fourth: the index error, after it joined
    EXPECT_THROW(CrowdSpawner::OnCrowdSpawned.Raise(c), engine::IndexOutOfRangeException);
    EXPECT_TRUE(Waiting(c));
    EXPECT_EQ(SentTo(c), -1);
}

} // namespace
