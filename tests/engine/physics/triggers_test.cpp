/*
 * Moves spheres in and out of trigger boxes and checks which enter callbacks run, on which object
 * and in which order. Recorder components write each callback into one shared list, and the tests
 * step the world, take the list and compare it with the expected calls. Some tests step in from
 * inside a callback, where they remove objects, load another scene or throw while contacts are
 * still being reported. Because the list outlives a world, it has to be emptied before a run.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;

namespace {

// Shared by all recorders, so its order is the order of the calls across objects and not just
// within one.
std::vector<std::string> g_calls;

// Records "<own object>:<other collider's object>" for every trigger callback.
class Recorder : public Component {
public:
    // Runs after the call is recorded, so the entry is kept even when this removes the object. It
    // may stay empty; calling an empty std::function would throw, hence the test before use.
    std::function<void(Collider&)> Then;

protected:
    void OnTriggerEnter(Collider& other) override {
        g_calls.push_back(GetGameObject().Name() + ":" + other.GetGameObject().Name());
        if (Then)
            Then(other);
    }
};

class Thrower : public Component {
protected:
    // Records nothing, so its exception shows only in the log.
    void OnTriggerEnter(Collider&) override { throw InvalidOperationException("boom"); }
};

using Calls = std::vector<std::string>;

class TriggerTest : public EngineTest {
protected:
    TriggerTest() { g_calls.clear(); }
    // Hands out the list and leaves it empty, so a test sees just the calls made since it last
    // took them.
    Calls Take() { return std::exchange(g_calls, {}); }

    // A 2x2x2 trigger box at the origin.
    GameObject& MakeTrigger(const std::string& name = "trigger", Vector3 at = {}) {
        auto& o = GameObject::Create(name);
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.IsTrigger = true;
        box.Size = {2, 2, 2};
        o.AddComponent<Recorder>();
        return o;
    }
    // A plain collider, not a trigger. With radius 0.5 it overlaps the box at the origin, whose
    // side is at 1, when its x is below 1.5.
    GameObject& MakeMover(const std::string& name, Vector3 at) {
        auto& o = GameObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<SphereCollider>().Radius = 0.5f;
        o.AddComponent<Recorder>();
        return o;
    }
    void MoveTo(GameObject& o, Vector3 p) { o.GetTransform().SetPosition(p); }
    PhysicsWorld& Physics() { return GetEngine().GetSystem<PhysicsWorld>(); }
};

TEST_F(TriggerTest, EnterRunsOncePerOverlapStartOnBothObjects) {
    GameObject* mover = nullptr;
    World.LoadScene("S", [&] {
        MakeTrigger();
        mover = &MakeMover("mover", {5, 0, 0});
    });
    StepFrames(2);
    EXPECT_TRUE(Take().empty());

    // 1.2 - 0.5 = 0.7 is within the side at 1, although the centre is still outside: the shape
    // counts, not the position.
    MoveTo(*mover, {1.2f, 0, 0}); // the sphere reaches into the box
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"trigger:mover", "mover:trigger"}));
    StepFrames(10);
    MoveTo(*mover, {0, 0, 0});
    StepFrames(10);
    EXPECT_TRUE(Take().empty()) << "no repeat while the overlap lasts";

    MoveTo(*mover, {5, 0, 0});
    // This step lets the overlap end. Without it the sphere would be inside at both steps, with no
    // new start to report.
    StepFrames(1);
    MoveTo(*mover, {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"trigger:mover", "mover:trigger"}));
}

TEST_F(TriggerTest, ContactsOfOneStepRunInEntryOrderNotByNameOrPlace) {
    std::vector<GameObject*> movers;
    World.LoadScene("S", [&] {
        MakeTrigger();
        for (const char* name : {"c", "a", "b"})
            movers.push_back(&MakeMover(name, {10, 0, 0}));
    });
    auto enterAll = [&] {
        // Gives x 0.6, 0.3 and 0, so by place the order would be b, a, c and by name a, b, c;
        // neither is the entry order c, a, b. The subtraction is unsigned and holds for three
        // movers; a fourth would wrap around.
        for (std::size_t i = 0; i < movers.size(); ++i)
            MoveTo(*movers[i], {0.3f * static_cast<float>(2 - i), 0, 0});
        StepFrames(1);
    };
    // Taking the list empties it, so the movers' own entries are dropped here for good.
    auto triggerSide = [&] {
        Calls mine;
        for (auto& c : Take())
            if (c.starts_with("trigger:"))
                mine.push_back(c);
        return mine;
    };
    enterAll();
    EXPECT_EQ(triggerSide(), (Calls{"trigger:c", "trigger:a", "trigger:b"}));

    // Re-entering the world makes "c" the newest collider.
    for (auto* m : movers)
        MoveTo(*m, {10, 0, 0});
    movers[0]->SetActive(false);
    movers[0]->SetActive(true);
    // Ends the old overlaps while all three are outside, so that they can start again together in
    // one later step.
    StepFrames(1);
    enterAll();
    EXPECT_EQ(triggerSide(), (Calls{"trigger:a", "trigger:b", "trigger:c"}));
}

TEST_F(TriggerTest, DeactivatedColliderLeavesAtOnceAndFiresOnlyAfterReentering) {
    GameObject* mover = nullptr;
    World.LoadScene("S", [&] {
        MakeTrigger();
        mover = &MakeMover("mover", {0, 0, 0});
    });
    StepFrames(1);
    // One contact makes two calls, one on each object, while the contact count stays at 1.
    EXPECT_EQ(Take().size(), 2u);
    EXPECT_EQ(Physics().ContactCount(), 1);

    mover->SetActive(false);
    EXPECT_EQ(Physics().ContactCount(), 0) << "its overlap ends at once";
    EXPECT_EQ(Physics().ColliderCount(), 1);
    StepFrames(3);
    // Moved while inactive, so it comes back outside the box and must not report anything until it
    // enters again.
    MoveTo(*mover, {5, 0, 0});
    mover->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(Take().empty());
    MoveTo(*mover, {0, 0, 0});
    StepFrames(3);
    EXPECT_EQ(Take(), (Calls{"trigger:mover", "mover:trigger"}));

    // Disabling the collider alone does the same; enabled again inside, it is a new overlap.
    auto* sphere = mover->GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    EXPECT_EQ(Physics().ContactCount(), 0);
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    sphere->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"trigger:mover", "mover:trigger"}));
}

TEST_F(TriggerTest, DestroyedColliderLeavesAtOnce) {
    GameObject* mover = nullptr;
    World.LoadScene("S", [&] {
        MakeTrigger();
        mover = &MakeMover("mover", {5, 0, 0});
    });
    StepFrames(1);
    MoveTo(*mover, {0, 0, 0});
    // Destroyed after moving in but before the step that would find the overlap, so not even a
    // first call may come.
    Object::Destroy(mover);
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics().ColliderCount(), 1);
}

TEST_F(TriggerTest, ObjectTakenAwayInACallbackGetsNoFurtherCalls) {
    struct Case {
        const char* Name;
        std::function<void(GameObject&)> TakeAway;
    };
    const Case cases[] = {
        {"deactivated", [](GameObject& o) { o.SetActive(false); }},
        {"destroyed", [](GameObject& o) { Object::Destroy(o); }},
        {"collider disabled", [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        GameObject* first = nullptr;
        GameObject* second = nullptr;
        World.LoadScene(c.Name, [&] {
            auto& trigger = MakeTrigger();
            // Both movers start inside, so their contacts are found in the same step and the
            // second is still waiting when the first callback removes it.
            first = &MakeMover("first", {0, 0, 0});
            second = &MakeMover("second", {0, 0, 0});
            // Like a despawn trigger: the entering object goes away, and takes the next one with it.
            trigger.GetComponent<Recorder>()->Then = [&, takeAway = c.TakeAway](Collider& other) {
                takeAway(other.GetGameObject());
                if (&other.GetGameObject() == first)
                    takeAway(*second);
            };
            trigger.AddComponent<Recorder>(); // a later component of the trigger is not called either
        });
        StepFrames(2);
        // One entry stands for three calls that must not happen: the trigger's second recorder,
        // the mover's own recorder, and the contact with the second mover.
        EXPECT_EQ(Take(), (Calls{"trigger:first"})) << c.Name;
        EXPECT_EQ(Physics().ContactCount(), 0) << c.Name;
    }
}

TEST_F(TriggerTest, SceneLoadedFromACallbackEndsTheStepSafely) {
    // Loaded once up front so that the callback can load it by name; loading "S" afterwards makes
    // that the running scene.
    World.LoadScene("Other", [] {});
    World.LoadScene("S", [&] {
        auto& trigger = MakeTrigger();
        MakeMover("first", {0, 0, 0});
        MakeMover("second", {0, 0, 0});
        trigger.GetComponent<Recorder>()->Then = [](Collider&) {
            // Replaces the scene in the middle of the step, while the contact with the second
            // mover has yet to be reported.
            Engine::Current().Scenes().LoadSceneNow("Other");
        };
    });
    StepFrames(2);
    EXPECT_EQ(Take(), (Calls{"trigger:first"}));
    // The other scene is empty, so any collider left would be one from the old scene.
    EXPECT_EQ(Physics().ColliderCount(), 0);
}

TEST_F(TriggerTest, ExceptionIsLoggedWithTheObjectNameAndEndsThatCallOnly) {
    World.LoadScene("S", [&] {
        // Built by hand because the thrower has to come before the recorder: only then does a
        // recorded call show that the exception did not stop the next component.
        auto& trigger = GameObject::Create("shop");
        auto& box = trigger.AddComponent<BoxCollider>();
        box.IsTrigger = true;
        box.Size = {2, 2, 2};
        trigger.AddComponent<Thrower>();
        trigger.AddComponent<Recorder>();
        MakeMover("a", {0, 0, 0});
        MakeMover("b", {0, 0, 0});
    });
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"shop:a", "a:shop", "shop:b", "b:shop"}));
    // Both contacts failed; the same error again is not logged twice.
    int errors = 0;
    for (const auto& e : Logs().Entries())
        errors += e.Level == LogLevel::Error && e.Message == "shop: boom";
    EXPECT_EQ(errors, 1);
}

TEST_F(TriggerTest, WhichPairsReportContacts) {
    World.LoadScene("S", [&] {
        MakeTrigger("t1");
        // Spans x 0.5 to 2.5 and so overlaps the first box, which ends at 1.
        MakeTrigger("t2", {1.5f, 0, 0}); // two triggers overlapping: one contact
        // The two solids are 0.5 apart with radii of 0.5, so they do overlap each other, but they
        // end at x -4.5, well away from the triggers.
        MakeMover("solid1", {-5, 0, 0});
        MakeMover("solid2", {-5, 0, 0.5f});      // two plain colliders: never a contact
        auto& both = GameObject::Create("both"); // a trigger and a collider on one object never pair
        both.GetTransform().SetPosition({0, 0, 20});
        both.AddComponent<SphereCollider>().IsTrigger = true;
        both.AddComponent<CapsuleCollider>();
        both.AddComponent<Recorder>();
    });
    StepFrames(2);
    EXPECT_EQ(Take(), (Calls{"t1:t2", "t2:t1"}));
}

TEST_F(TriggerTest, DisabledComponentsAreCalledButNotOnesBeingDestroyed) {
    World.LoadScene("S", [&] {
        auto& trigger = MakeTrigger();
        trigger.GetComponent<Recorder>()->SetEnabled(false);
        auto& mover = MakeMover("mover", {0, 0, 0});
        // Only the recorder goes; the mover's collider stays, so the contact still happens and the
        // trigger's side is reported.
        Object::Destroy(mover.GetComponent<Recorder>());
    });
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"trigger:mover"}));
}

TEST(TriggerDeterminismTest, SameRunGivesTheSameContacts) {
    Log::SetConsoleEnabled(false);
    auto run = [](std::uint32_t seed) {
        engine::testing::TestWorld world(seed);
        Calls calls;
        std::vector<GameObject*> movers;
        world.LoadScene("S", [&] {
            for (int t = 0; t < 3; ++t) {
                auto& o = GameObject::Create("t" + std::to_string(t));
                // The boxes are 4 wide and 6 apart, covering x -2 to 2, 4 to 8 and 10 to 14, with
                // gaps in which a mover overlaps none.
                o.GetTransform().SetPosition({static_cast<float>(t) * 6, 0, 0});
                auto& box = o.AddComponent<BoxCollider>();
                box.IsTrigger = true;
                box.Size = {4, 2, 4};
                o.AddComponent<Recorder>();
            }
            for (int i = 0; i < 40; ++i) {
                auto& m = GameObject::Create("m" + std::to_string(i));
                m.AddComponent<SphereCollider>().Radius = 0.3f;
                movers.push_back(&m);
            }
        });
        // Drops whatever was recorded before the frames start. This test has no fixture to empty
        // the list for it.
        g_calls.clear();
        for (int frame = 0; frame < 120; ++frame) {
            for (std::size_t i = 0; i < movers.size(); ++i) {
                // Each mover is one radian ahead of the one before, and x swings between -3 and
                // 15, so they cross all three boxes at different times.
                float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
                movers[i]->GetTransform().SetPosition(
                    {6 + 9 * std::sin(phase), 0, 3 * std::cos(phase * 1.3f)});
            }
            world.StepFrames(1);
        }
        return std::exchange(g_calls, {});
    };
    Calls first = run(7);
    // Guards the comparison below, which two empty lists would pass as well. The movers have no
    // recorder, so these are the triggers' calls alone.
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(first, run(7));
}

} // namespace
