/*
 * Spawns and despawns instances of one small template and reads the outcome from counters on its
 * component, from object addresses and from the pool's free count. The same address means reuse,
 * and a counter that went on rising shows which callbacks ran again. The fixture's setup has a
 * fixed order: the component type is registered and the template file written before the content
 * root is set and the template looked up. Time passes only when a test steps it.
 */
#include "engine/pool/ObjectPool.h"
#include "engine/serialization/Content.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

// Over a reuse Awakes stays at 1 while Enables and Disables go on counting, which tells a second
// life from a new instance.
class Life : public Component {
public:
    int Awakes = 0;
    int Enables = 0;
    int Disables = 0;
    Vector3 PositionAtEnable;

protected:
    void Awake() override { ++Awakes; }
    void OnEnable() override {
        ++Enables;
        // Read inside the callback, because a position checked after the spawn could not show
        // whether it was set before or after the enable.
        PositionAtEnable = GetTransform().Position();
    }
    void OnDisable() override { ++Disables; }
};

class PoolTest : public EngineTest {
protected:
    PoolTest() {
        // The name has to match the "Type" in the template below, which is how the file refers to
        // this component.
        ComponentTypes::Register<Life>("PoolLife");
        Files.Write("templates/Item.json", R"({"Name": "Item", "Position": {"x": 1, "y": 2, "z": 3},
            "Scale": {"x": 2, "y": 2, "z": 2}, "Components": [{"Type": "PoolLife"}], "Children": [{"Name": "Part"}]})");
        Content::Current().SetRoot(Files.Root());
        World.LoadScene("S", [] {});
        Item = TemplateRef<Life>(Content::Current().FindTemplate("Item"));
    }
    ContentFolder Files;
    TemplateRef<Life> Item;
};

TEST_F(PoolTest, ADespawnedInstanceIsTheOneTheNextSpawnReturnsWithItsEnableRunAgain) {
    Life& first = Pool::Spawn(Item, Vector3{5, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(first.Awakes, 1);
    EXPECT_EQ(first.Enables, 1);
    Pool::Despawn(first); // delay 0: at once
    EXPECT_FALSE(first.GetGameObject().ActiveSelf());
    EXPECT_EQ(first.Disables, 1);
    EXPECT_EQ(Pool::Get().FreeCount(Item), 1);

    Life& again = Pool::Spawn(Item, Vector3{0, 0, 9}, Quaternion::Identity());
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.GetGameObject().ActiveSelf());
    EXPECT_EQ(again.Awakes, 1);
    EXPECT_EQ(again.Enables, 2);
    EXPECT_EQ(again.PositionAtEnable, (Vector3{0, 0, 9})); // placed before its enable callback
    // The template's scale is kept on reuse; spawning with a position and rotation does not reset
    // it to 1.
    EXPECT_EQ(again.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    // Nothing free: a new instance.
    Life& second = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    // The only pooled instance is still out, so the pool has to build another.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(Pool::Get().FreeCount(Item), 0);
}

TEST_F(PoolTest, SpawningUnderAParentGivesTheTemplatesLocalPlacement) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.GetTransform().SetPosition({100, 100, 0});
    // Placed and turned unlike the template on purpose: the reuse below has to undo both.
    Life& item = Pool::Spawn(Item, Vector3{7, 7, 7}, Quaternion::Euler(0, 45, 0));
    Pool::Despawn(item);
    Life& reused = Pool::Spawn(Item, canvas.GetTransform());
    EXPECT_EQ(&reused, &item);
    EXPECT_EQ(reused.GetTransform().Parent(), &canvas.GetTransform());
    EXPECT_EQ(reused.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(reused.GetTransform().LocalRotation(), Quaternion::Identity());
    // World position at enable is the canvas at (100, 100, 0) plus the local (1, 2, 3), so the
    // parent was set before the callback ran.
    EXPECT_EQ(reused.PositionAtEnable, (Vector3{101, 102, 3}));
    Life& fresh = Pool::Spawn(Item, canvas.GetTransform());
    EXPECT_EQ(fresh.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(PoolTest, DelayedDespawnDeactivatesAfterTheDelay) {
    Life& item = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    Pool::Despawn(item, 0.5f);
    // Just short of the 0.5 second delay; the next step brings the total to 0.55.
    StepSeconds(0.45f);
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(&Pool::Spawn(Item, Vector3{}, Quaternion::Identity()), &item);
}

TEST_F(PoolTest, AStaleDelayedDespawnDoesNotEndALaterLife) {
    Life& item = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    Pool::Despawn(item, 1.0f);
    Pool::Despawn(item); // back in the pool at once
    Pool::Despawn(item); // twice: nothing more
    // Had the second call put the item on the free list again, two later spawns could get the same
    // object.
    EXPECT_EQ(item.Disables, 1);
    EXPECT_EQ(Pool::Get().FreeCount(Item), 1);
    StepSeconds(0.5f);
    Life& again = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    ASSERT_EQ(&again, &item);
    // The second life began at 0.5 seconds, so this ends at 1.2, after the 1.0 at which the first
    // despawn was due. That request belongs to the earlier life and must not touch this one.
    StepSeconds(0.7f); // past the first despawn's time
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, AnObjectThePoolDidNotSpawnIsDestroyed) {
    GameObject& placed = GameObject::Create("Placed");
    Life& life = placed.AddComponent<Life>();
    Ref<GameObject> handle(placed);
    Pool::Despawn(life);
    // The handle reads as empty before any frame has run; the scene's root list is checked after
    // one.
    EXPECT_FALSE(handle);
    StepFrames(1);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Roots().size(), 0u);

    GameObject& later = GameObject::Create("Later");
    Ref<GameObject> laterHandle(later);
    // The delay holds for objects the pool does not know as well: alive at 0.2 seconds, gone at
    // 0.3.
    Pool::Despawn(later, 0.25f);
    StepSeconds(0.2f);
    EXPECT_TRUE(laterHandle);
    StepSeconds(0.1f);
    EXPECT_FALSE(laterHandle);
}

TEST_F(PoolTest, InstancesGoneWithTheirSceneAreNotHandedOut) {
    Life& item = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    Pool::Despawn(item);
    // The free instance belonged to the old scene, so the pool must forget it. From here on the
    // reference to it is dead and must not be used.
    World.LoadScene("Next", [] {});
    EXPECT_EQ(Pool::Get().FreeCount(Item), 0);
    Life& fresh = Pool::Spawn(Item, Vector3{}, Quaternion::Identity());
    EXPECT_EQ(fresh.Awakes, 1);
    EXPECT_TRUE(Pool::Get().IsSpawned(fresh.GetGameObject()));
}

} // namespace
