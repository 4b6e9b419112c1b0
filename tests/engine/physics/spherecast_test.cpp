/*
 * Checks sphere casts through the physics interface against colliders living in a loaded scene.
 * Most tests line colliders up along z, cast the shared ray through them and compare the names and
 * distances of the hits in order. They cover layer and trigger filtering, ties, colliders that
 * have left the world, and transforms or collider fields changed between casts with no frame
 * stepped in between. The ray starts at z = -5, so an expected distance is the z of first contact
 * plus 5, less the cast radius for a head-on hit.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;

namespace {

class SphereCastTest : public EngineTest {
protected:
    // Adds a default-sized collider of type T at the given place and returns it, so a test can
    // adjust its fields. The layer is set before the component is added.
    template <class T>
    T& Make(const std::string& name, Vector3 at, int layer = Layers::Default) {
        auto& o = GameObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        return o.AddComponent<T>();
    }
    // Keeps the order of the hits, so comparing names also checks the sorting.
    static std::vector<std::string> NamesOf(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& h : hits)
            names.push_back(h.GetTransform().GetGameObject().Name());
        return names;
    }
    // Along +z through the row of colliders.
    const Ray Along{{0, 0, -5}, {0, 0, 1}};
};

using Names = std::vector<std::string>;

TEST_F(SphereCastTest, HitsEveryColliderAlongTheRayNearestFirst) {
    // With radius 0.25, the capsule counts though the bare line would miss it, and the sphere 3
    // units aside does not. The one at z = -20 lies behind the start.
    World.LoadScene("S", [&] {
        // Created out of order; one far beyond any usual range.
        Make<BoxCollider>("box", {0, 0, 20});
        Make<SphereCollider>("near", {0, 0, 2});
        Make<CapsuleCollider>("capsule", {0.6f, 0, 9}); // its side is 0.1 from the ray: within the radius
        Make<SphereCollider>("far", {0, 0, 5000});
        // Its nearest side is 2.5 from the ray, ten times the cast radius.
        Make<SphereCollider>("aside", {3, 0, 10});
        Make<SphereCollider>("behind", {0, 0, -20});
    });
    auto hits = Physics::SphereCastAll(Along, 0.25f);
    EXPECT_EQ(NamesOf(hits), (Names{"near", "capsule", "box", "far"}));
    ASSERT_EQ(hits.size(), 4u);
    // The sphere touches "near" (radius 0.5 at z 2) after 5 + 2 - 0.75 units, on its surface.
    EXPECT_NEAR(hits[0].Distance(), 6.25f, 1e-4f);
    // The point lies on the collider's surface, not at the centre of the cast sphere, which is at
    // z 1.25 on contact.
    EXPECT_NEAR(hits[0].Point().z, 1.5f, 1e-4f);
    // The box's front face is at z 19.5, which is 24.5 from the origin. The sphere touches it one
    // radius sooner.
    EXPECT_NEAR(hits[2].Distance(), 24.5f - 0.25f, 1e-4f);
    EXPECT_NEAR(hits[2].Point().z, 19.5f, 1e-4f);
    EXPECT_EQ(&hits[2].GetCollider(), hits[2].GetTransform().GetGameObject().GetComponent<Collider>());
}

TEST_F(SphereCastTest, TheNonAllocatingFormFillsTheCallersListWithTheSameHits) {
    World.LoadScene("S", [&] {
        Make<SphereCollider>("near", {0, 0, 2});
        Make<SphereCollider>("ignored", {0, 0, 3}, Layers::IgnoreRaycast);
        Make<BoxCollider>("box", {0, 0, 20});
    });
    std::vector<RaycastHit> hits;
    // The return value is the number of hits, matching what was put in the list.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Along, 0.25f, hits), 2);
    EXPECT_EQ(NamesOf(hits), NamesOf(Physics::SphereCastAll(Along, 0.25f)));
    EXPECT_NEAR(hits[0].Distance(), 6.25f, 1e-4f);
    // A second cast replaces the list's contents.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Ray({5, 0, -5}, {0, 0, 1}), 0.25f, hits), 0);
    // The old hits must be gone even when the new cast finds nothing.
    EXPECT_TRUE(hits.empty());
    // A limit of 10 keeps "near" at 6.25 and drops the box at 24.25.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Along, 0.25f, hits, 10.0f), 1);
    EXPECT_THROW(Physics::SphereCastNonAlloc(Along, -1.0f, hits), ArgumentException);
}

TEST_F(SphereCastTest, LayersAndTriggersFilterTheHits) {
    World.LoadScene("S", [&] {
        Make<SphereCollider>("plain", {0, 0, 1});
        Make<SphereCollider>("ignored", {0, 0, 2}, Layers::IgnoreRaycast);
        Make<SphereCollider>("layer8", {0, 0, 3}, 8);
        Make<BoxCollider>("trigger", {0, 0, 4}).IsTrigger = true;
        Make<SphereCollider>("odd layer", {0, 0, 5}, 99); // a layer outside 0..31 is in no mask
    });
    // One filter setup: the layer mask, the trigger choice made by the call, the global trigger
    // setting, and the names expected in order of distance.
    struct Case {
        const char* Name;
        LayerMask Mask;
        QueryTriggerInteraction Triggers;
        bool Global;
        Names Expected;
    };
    // UseGlobal follows the global setting, while Ignore and Collide override it, so each of those
    // two is paired with the opposite global value.
    const Case cases[] = {
        {"defaults",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"plain", "layer8", "trigger"}},
        {"every layer",
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"plain", "ignored", "layer8", "trigger"}},
        {"only layer 8", LayerMask::Of({8}), QueryTriggerInteraction::UseGlobal, true, {"layer8"}},
        {"triggers off globally",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         false,
         {"plain", "layer8"}},
        {"ignore triggers",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         true,
         {"plain", "layer8"}},
        {"collide overrides the setting",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide,
         false,
         {"plain", "layer8", "trigger"}},
    };
    // Must come before the loop, which overwrites the global setting.
    EXPECT_TRUE(Physics::QueriesHitTriggers()) << "on by default";
    for (const auto& c : cases) {
        // Set for each case, because the setting stays in force from one cast to the next.
        Physics::SetQueriesHitTriggers(c.Global);
        EXPECT_EQ(NamesOf(Physics::SphereCastAll(Along, 0.1f, Physics::Infinity, c.Mask, c.Triggers)),
                  c.Expected)
            << c.Name;
    }
}

TEST_F(SphereCastTest, TiesComeInEntryOrderAndOverlapsAtTheStartAreAtZero) {
    GameObject* first = nullptr;
    World.LoadScene("S", [&] {
        // Placed at x = -1 and 1, these two mirror each other. With summed radii of 1.5 both are
        // touched at 10 - sqrt(2.25 - 1) = 8.88, an exact tie that only the order of entry can
        // settle.
        first = &Make<SphereCollider>("first", {-1, 0, 5}).GetGameObject();
        Make<SphereCollider>("second", {1, 0, 5});
        // Its radius of 2 surrounds the start of the ray, so the cast begins in contact.
        Make<SphereCollider>("around origin", {0, 0, -5}).Radius = 2;
    });
    auto hits = Physics::SphereCastAll(Along, 1.0f);
    EXPECT_EQ(NamesOf(hits), (Names{"around origin", "first", "second"}));
    // Exact equality is meant: an overlap at the start is given as zero, not as a small computed
    // distance.
    EXPECT_EQ(hits[0].Distance(), 0.0f);
    // The sphere has not moved yet, so there is no contact point to work out and the ray's origin
    // is reported instead.
    EXPECT_EQ(hits[0].Point(), Along.Origin);

    first->SetActive(false);
    first->SetActive(true); // re-entered: now the newest
    EXPECT_EQ(NamesOf(Physics::SphereCastAll(Along, 1.0f)), (Names{"around origin", "second", "first"}));
}

// Takes colliders out in three ways: deactivating the object, destroying it, and disabling only
// the collider. The cast follows at once, so none of them may depend on a frame passing first.
TEST_F(SphereCastTest, CollidersOutOfTheWorldAreNotHit) {
    GameObject* inactive = nullptr;
    GameObject* destroyed = nullptr;
    Collider* disabled = nullptr;
    World.LoadScene("S", [&] {
        inactive = &Make<SphereCollider>("inactive", {0, 0, 1}).GetGameObject();
        destroyed = &Make<SphereCollider>("destroyed", {0, 0, 2}).GetGameObject();
        disabled = &Make<SphereCollider>("disabled", {0, 0, 3});
        Make<SphereCollider>("kept", {0, 0, 4});
    });
    inactive->SetActive(false);
    Object::Destroy(destroyed);
    disabled->SetEnabled(false);
    EXPECT_EQ(NamesOf(Physics::SphereCastAll(Along, 0.1f)), (Names{"kept"}));
}

TEST_F(SphereCastTest, ScaledAndTurnedShapesAreCastInWorldSpace) {
    World.LoadScene("S", [&] {
        auto& box = Make<BoxCollider>("box", {0, 0, 10});
        // Scaling the default depth of 1 by 4 puts the front face 2 before the centre.
        box.GetTransform().SetLocalScale({1, 1, 4}); // 4 deep: front face at z 8
        auto& capsule = Make<CapsuleCollider>("capsule", {0, 0, 20});
        capsule.Direction = CapsuleAxis::X;
        capsule.GetTransform().SetEulerAngles({0, 90, 0}); // lies along z: its cap faces the ray
        // A height of 4 reaches 2 to either side of the centre, so the near cap is at z 18 and the
        // distance is 23.
        capsule.Height = 4;
        auto& sphere = Make<SphereCollider>("sphere", {0, 0, 30});
        sphere.Center = {0, 0, -2}; // local centre, scaled by 2 and turned half round: at z 34
        sphere.GetTransform().SetLocalScale({2, 2, 2});
        sphere.GetTransform().SetEulerAngles({0, 180, 0});
    });
    // A radius of 0 makes this a plain ray, so the distances come straight from the shapes.
    auto hits = Physics::SphereCastAll(Along, 0);
    ASSERT_EQ(NamesOf(hits), (Names{"box", "capsule", "sphere"}));
    EXPECT_NEAR(hits[0].Distance(), 13, 1e-4f);
    EXPECT_NEAR(hits[1].Distance(), 23, 1e-4f);
    // The doubled sphere has radius 1 around z 34, so its front is at z 33, which is 38 from the
    // origin.
    EXPECT_NEAR(hits[2].Distance(), 38, 1e-4f);
}

TEST_F(SphereCastTest, CollidersMovedOrChangedSinceTheLastCastAreHitWhereTheyAreNow) {
    SphereCollider* ball = nullptr;
    CapsuleCollider* child = nullptr;
    GameObject* parent = nullptr;
    World.LoadScene("S", [&] {
        ball = &Make<SphereCollider>("ball", {0, 0, 2});
        parent = &GameObject::Create("parent");
        parent->GetTransform().SetPosition({0, 0, 30});
        // The child has no position of its own, so it sits at the parent's and moves only when the
        // parent does.
        auto& o = GameObject::Create("child", &parent->GetTransform());
        child = &o.AddComponent<CapsuleCollider>();
    });
    // Casts afresh on each call and returns -1 when the collider is not among the hits.
    auto distanceTo = [&](const Collider& c) {
        for (const auto& h : Physics::SphereCastAll(Along, 0))
            if (&h.GetCollider() == &c)
                return h.Distance();
        return -1.0f;
    };
    // The ball's front is at 2 - 0.5 = 1.5, plus 5 from the origin.
    EXPECT_NEAR(distanceTo(*ball), 6.5f, 1e-4f);
    EXPECT_NEAR(distanceTo(*child), 34.5f, 1e-4f);
    // Within one frame, with no physics step between: moved, grown, turned, scaled, re-parented.
    ball->GetTransform().SetPosition({0, 0, 4});
    EXPECT_NEAR(distanceTo(*ball), 8.5f, 1e-4f);
    ball->Radius = 1;
    // Radius 1 brings the front to z 3.
    EXPECT_NEAR(distanceTo(*ball), 8.0f, 1e-4f);
    ball->Center = {0, 0, -1};
    // The local centre of -1 moves the ball to z 3 and its front to z 2.
    EXPECT_NEAR(distanceTo(*ball), 7.0f, 1e-4f);
    ball->GetTransform().SetLocalScale({2, 2, 2});
    // Scale applies to the offset and the radius alike: the centre goes to 4 - 2 = 2 and the
    // radius to 2, so the front is at z 0.
    EXPECT_NEAR(distanceTo(*ball), 5.0f, 1e-4f);
    ball->GetTransform().SetPosition({5, 0, 4});
    // At x = 5 with a world radius of 2, the ball is 3 clear of the ray.
    EXPECT_EQ(distanceTo(*ball), -1.0f);
    parent->GetTransform().SetPosition({0, 0, 20});
    // Only the parent moved. The child's world position must follow it to z 20.
    EXPECT_NEAR(distanceTo(*child), 24.5f, 1e-4f);
    child->Direction = CapsuleAxis::Z; // now 2 long along the ray
    // Its half length of 1 now points at the ray, so contact is at z 19 instead of 19.5.
    EXPECT_NEAR(distanceTo(*child), 24.0f, 1e-4f);
    // Passing true keeps the world placement, so the capsule stays at z 20 without its parent.
    child->GetTransform().SetParent(nullptr, true);
    child->GetTransform().SetEulerAngles({90, 0, 0}); // back across the ray
    EXPECT_NEAR(distanceTo(*child), 24.5f, 1e-4f);
    // After a full frame the result must be the same as it was straight after the change.
    StepFrames(1);
    EXPECT_NEAR(distanceTo(*child), 24.5f, 1e-4f);
}

// A cast skips colliders it passes well clear of without working out their shape; one that was clear at
// the last cast and has since been moved, turned, scaled or changed is hit where it is now.
TEST_F(SphereCastTest, CollidersClearOfTheLastCastAreHitOnceChangedIntoTheRay) {
    // One way of bringing a collider into the ray: Make creates it clear of the ray, and Change
    // alters it so that it is hit.
    struct Case {
        const char* Name;
        std::function<Collider&()> Make;
        std::function<void(Collider&)> Change;
    };
    const Case cases[] = {
        {"moved",
         [&]() -> Collider& {
             return Make<SphereCollider>("c", {5, 0, 10});
         },
         [](Collider& c) {
             // Moves the sphere to 0.2 from the ray, well within its radius of 0.5.
             c.GetTransform().SetPosition({0.2f, 0, 10});
         }},
        {"grown",
         [&]() -> Collider& {
             // At x = 3 the nearest side is 2.5 away. The new radius of 4 reaches past the ray
             // while the position stays the same.
             return Make<SphereCollider>("c", {3, 0, 10});
         },
         [](Collider& c) { static_cast<SphereCollider&>(c).Radius = 4; }},
        {"centre moved",
         [&]() -> Collider& {
             return Make<SphereCollider>("c", {3, 0, 10});
         },
         [](Collider& c) {
             // Cancels the object's x of 3, putting the shape on the ray although the transform is
             // untouched.
             c.Center = {-3, 0, 0};
         }},
        {"turned about an off-centre shape",
         [&]() -> Collider& {
             auto& c = Make<SphereCollider>("c", {3, 0, 10});
             // The offset puts the shape at x 6. Half a turn sends it to the other side of the
             // object, to x 0.
             c.Center = {3, 0, 0};
             return c;
         },
         [](Collider& c) {
             c.GetTransform().SetEulerAngles({0, 180, 0});
         }},
        {"stretched",
         [&]() -> Collider& {
             auto& c = Make<CapsuleCollider>("c", {3, 0, 10});
             // Lying along x with a half length of 1, the capsule ends at x 2. Stretched by 4 it
             // reaches x = -1, past the ray.
             c.Direction = CapsuleAxis::X;
             return c;
         },
         [](Collider& c) {
             c.GetTransform().SetLocalScale({4, 1, 1});
         }},
        {"lengthened",
         [&]() -> Collider& {
             auto& c = Make<CapsuleCollider>("c", {3, 0, 10});
             // The same start, but the height itself grows: 9 gives a half length of 4.5, reaching
             // x = -1.5.
             c.Direction = CapsuleAxis::X;
             return c;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).Height = 9; }},
        {"long box turned across",
         [&]() -> Collider& {
             auto& c = Make<BoxCollider>("c", {3, 0, 10});
             // Its long side runs beside the ray, so it spans x 2.5 to 3.5. Turned a quarter it
             // spans x -1 to 7 and crosses it.
             c.Size = {1, 1, 8};
             return c;
         },
         [](Collider& c) {
             c.GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"put under a parent",
         [&]() -> Collider& {
             return Make<SphereCollider>("c", {3, 0, 10});
         },
         [](Collider& c) {
             auto& parent = GameObject::Create("parent");
             parent.GetTransform().SetPosition({-3, 0, 0});
             // Passing false keeps the local position of 3 under a parent at -3, so the world x
             // becomes 0. Keeping the world position would leave the sphere clear of the ray.
             c.GetTransform().SetParent(&parent.GetTransform(), false);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Collider* collider = nullptr;
        // Each case loads its own scene, so the collider of the case before cannot be hit.
        World.LoadScene(test.Name, [&] { collider = &test.Make(); });
        // Confirms that the start is a miss, and makes it the last cast the collider was clear of.
        EXPECT_TRUE(Physics::SphereCastAll(Along, 0.1f).empty());
        StepFrames(1);
        // Casts again after a frame, so that the miss also holds for a collider that has sat still
        // for a while.
        EXPECT_TRUE(Physics::SphereCastAll(Along, 0.1f).empty());
        // No frame is stepped between the change and the cast, so the cast itself has to notice
        // the change.
        test.Change(*collider);
        EXPECT_EQ(Physics::SphereCastAll(Along, 0.1f).size(), 1u);
    }
}

TEST_F(SphereCastTest, BadArgumentsAreReported) {
    World.LoadScene("S", [&] { Make<SphereCollider>("s", {0, 0, 1}); });
    EXPECT_THROW(Physics::SphereCastAll(Along, -1), ArgumentException);
    // NaN compares false with everything, so a plain check for a negative radius would let it
    // through.
    EXPECT_THROW(Physics::SphereCastAll(Along, std::numeric_limits<float>::quiet_NaN()), ArgumentException);
    // A ray without direction leads nowhere, and gives no hits rather than an exception.
    EXPECT_TRUE(Physics::SphereCastAll(Ray({0, 0, -5}, {0, 0, 0}), 0.5f).empty());
    // Contact would come at 5 + 1 - 0.5 - 0.5 = 5 units, beyond the limit of 2.
    EXPECT_TRUE(Physics::SphereCastAll(Along, 0.5f, 2.0f).empty()) << "out of reach";
}

} // namespace
