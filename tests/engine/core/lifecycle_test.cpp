/*
 * Drives objects, components and scenes through the engine fixture and compares the order in which
 * callbacks fire with a written-out list. Recorder components append "tag.Callback" strings to one
 * global list, which the fixture empties when it is built and which Take hands over and empties,
 * so an expectation covers only what happened since the last Take. The usual course is to build a
 * scene, step a frame to get Start out of the way, discard the set-up calls with Take, then act
 * and compare. Start, deferred destruction and scene changes by name show only after StepFrames.
 */
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;

namespace {

// One list for all recorders, so the order between objects is checked along with the order within
// one.
std::vector<std::string> g_calls;

// Logs the one-off callbacks but only counts Update, so that stepping several frames does not fill
// the expected lists.
class Recorder : public Component {
public:
    // Read when a callback runs, not when the component is added: a callback that runs inside
    // AddComponent still logs "r".
    std::string Tag = "r";
    int Updates = 0;

protected:
    void Awake() override { g_calls.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(Tag + ".Start"); }
    void Update() override { ++Updates; }
    void OnDisable() override { g_calls.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Tag + ".OnDestroy"); }
    void OnApplicationQuit() override { g_calls.push_back(Tag + ".Quit"); }
};

// The tag is set after AddComponent returns. On an active object outside a scene builder, Awake
// and OnEnable have run by then and are logged under "r"; tests that need the tag in them add the
// recorder inside a builder.
Recorder& AddRecorder(GameObject& o, const std::string& tag) {
    auto& r = o.AddComponent<Recorder>();
    r.Tag = tag;
    return r;
}

class LifecycleTest : public EngineTest {
protected:
    // The list is global and outlives a test, so calls logged by an earlier one are dropped here.
    LifecycleTest() { g_calls.clear(); }
    // Returns the calls so far and leaves an empty list, so two successive expectations never see
    // the same call.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, BatchedTreeRunsAwakeAndEnablePerComponentThenStartsBeforeFirstUpdate) {
    Recorder* a = nullptr;
    // The builder's work is one batch: callbacks wait until the lambda has returned.
    World.LoadScene("S", [&] {
        auto& root = GameObject::Create("root");
        // Tags are set after AddComponent, so inside a batch the callbacks must not have run yet.
        a = &AddRecorder(root, "a");
        auto& child = GameObject::Create("child", &root.GetTransform());
        AddRecorder(child, "b");
        EXPECT_TRUE(g_calls.empty());
    });
    // Each component gets its Awake and OnEnable as a pair, parent before child; it is not all
    // Awakes followed by all OnEnables.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(a->Updates, 0);
    StepFrames(1);
    // Loading ran no Start. The first frame runs both, and then the first Update, as the count of
    // 1 shows.
    EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start"}));
    EXPECT_EQ(a->Updates, 1);
}

// Each case acts on a fresh parent "p" with a child "c" and lists what the act itself logs, before
// any further frame.
TEST_F(LifecycleTest, SequencesAcrossActivateDeactivateDestroy) {
    struct Case {
        const char* Name;
        std::function<void(GameObject&)> Act;
        Calls Expected;
    };
    const std::vector<Case> cases = {
        {"deactivate", [](GameObject& o) { o.SetActive(false); }, {"p.OnDisable", "c.OnDisable"}},
        {"deactivate twice",
         [](GameObject& o) {
             // The second call changes nothing, so it adds no second pair of OnDisable.
             o.SetActive(false);
             o.SetActive(false);
         },
         {"p.OnDisable", "c.OnDisable"}},
        {"reactivate",
         [](GameObject& o) {
             // The whole tree is disabled before any of it is enabled again, and Awake does not
             // run a second time.
             o.SetActive(false);
             o.SetActive(true);
         },
         {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
        {"disable component",
         [](GameObject& o) { o.GetComponent<Recorder>()->SetEnabled(false); },
         {"p.OnDisable"}},
        {"destroy (deferred)", [](GameObject& o) { Object::Destroy(o); }, {}},
        {"destroy inactive",
         [](GameObject& o) {
             // Only the deactivation logs here: destruction waits for the end of a frame, and none
             // is stepped before the comparison.
             o.SetActive(false);
             Object::Destroy(o);
         },
         {"p.OnDisable", "c.OnDisable"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        GameObject* parent = nullptr;
        World.LoadScene("S", [&] {
            parent = &GameObject::Create("p");
            AddRecorder(*parent, "p");
            AddRecorder(GameObject::Create("c", &parent->GetTransform()), "c");
        });
        StepFrames(1);
        // Drops the set-up calls, along with whatever replacing the previous case's scene logged.
        Take();
        test.Act(*parent);
        EXPECT_EQ(Take(), test.Expected);
    }
}

// Destroy has two moments: references to the object and to its component read as absent at once,
// while the callbacks and the removal from the scene wait for the end of the frame.
TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAtEndOfFrameAndHandlesAreAbsentAtOnce) {
    Ref<GameObject> handle;
    Ref<Recorder> component;
    World.LoadScene("S", [&] {
        auto& o = GameObject::Create("o");
        handle = o;
        component = &AddRecorder(o, "o");
    });
    StepFrames(1);
    Take();
    Object::Destroy(handle.Get());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // Going through an absent handle throws instead of reaching the object, which still exists at
    // this point.
    EXPECT_THROW(handle->Name(), NullReferenceException);
    EXPECT_TRUE(Take().empty());
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"o.OnDisable", "o.OnDestroy"}));
    EXPECT_TRUE(GetEngine().Scenes().ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, CreationIsDeferredUntilFirstActivation) {
    GameObject* o = nullptr;
    World.LoadScene("S", [&] {
        o = &GameObject::Create("o");
        // Deactivated before the recorder is added and while the batch is still open, so the end
        // of the batch finds nothing active to wake.
        o->SetActive(false);
        AddRecorder(*o, "o");
    });
    // Frames passing do not wake an inactive object either.
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    // Awake and OnEnable run before SetActive returns; Start waits for the next frame.
    o->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"o.Awake", "o.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"o.Start"}));
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectRunsAwakeAndEnableBeforeReturning) {
    // With the scene already loaded, the object below is made outside a batch and its callbacks
    // are immediate. The default tag "r" is expected because nothing sets another.
    World.LoadScene("S", [] {});
    auto& o = GameObject::Create("o");
    o.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadDestroysEverythingButPersistentObjects) {
    Ref<GameObject> kept, dropped;
    World.LoadScene("A", [&] {
        auto& k = GameObject::Create("kept");
        AddRecorder(k, "k");
        GameObject::DontDestroyOnLoad(k);
        kept = k;
        auto& d = GameObject::Create("dropped");
        AddRecorder(d, "d");
        dropped = d;
    });
    // Registered by name because the scene manager's own LoadScene, unlike the fixture's, puts the
    // change off to the end of the frame.
    GetEngine().Scenes().RegisterBuilder("B", [] { AddRecorder(GameObject::Create("new"), "n"); });
    GetEngine().Scenes().SetManifest({"Empty", "A", "B"});
    StepFrames(1);
    Take();
    GetEngine().Scenes().LoadScene("B");
    EXPECT_TRUE(dropped); // not before the end of the frame
    StepFrames(1);
    // One step does it all in this order: the old scene's disable and destroy, then the new
    // scene's Awake, OnEnable and Start. No "k" entry appears, so the persistent object is not
    // even disabled.
    EXPECT_EQ(Take(), (Calls{"d.OnDisable", "d.OnDestroy", "n.Awake", "n.OnEnable", "n.Start"}));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "B");
    // The index is the position in the manifest, counted from 0.
    EXPECT_EQ(GetEngine().Scenes().ActiveSceneIndex(), 2); // Empty, A, B
}

TEST_F(LifecycleTest, ASceneLoadedAtTheEndOfAFrameHasStartedBeforeTheFrameIsDrawn) {
    World.LoadScene("A", [] {});
    Recorder* fresh = nullptr;
    GetEngine().Scenes().RegisterBuilder("B", [&] { fresh = &AddRecorder(GameObject::Create("new"), "n"); });
    GetEngine().Scenes().SetManifest({"Empty", "A", "B"});
    StepFrames(1);
    GetEngine().Scenes().LoadScene("B");
    EXPECT_TRUE(GetEngine().Scenes().LoadPending());
    StepFrames(1);
    // What a window draws after this step is the started scene; its first update comes with the next frame.
    EXPECT_FALSE(GetEngine().Scenes().LoadPending());
    EXPECT_EQ(Take(), (Calls{"n.Awake", "n.OnEnable", "n.Start"}));
    // The builder sets the pointer; stop here rather than read through null if it never ran.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Updates, 0);
    StepFrames(1);
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(fresh->Updates, 1);
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
    World.LoadScene("A", [] { GameObject::Create("x"); });
    // The name is neither registered nor in a manifest. The request itself does not throw; the
    // refusal shows in the log.
    GetEngine().Scenes().LoadScene("Nowhere");
    StepFrames(1);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "A");
    EXPECT_TRUE(Logs().Contains("Nowhere", LogLevel::Error));
}

TEST_F(LifecycleTest, QuitSendsApplicationQuitThenDestroys) {
    World.LoadScene("A", [] { AddRecorder(GameObject::Create("x"), "x"); });
    StepFrames(1);
    Take();
    GetEngine().Quit();
    // No frame is stepped: Quit runs all three callbacks before it returns.
    EXPECT_EQ(Take(), (Calls{"x.Quit", "x.OnDisable", "x.OnDestroy"}));
}

class Thrower : public Component {
public:
    int Updates = 0;

protected:
    // Counts before throwing, so the count tells how often the call was made although it never
    // finishes.
    void Update() override {
        ++Updates;
        throw InvalidOperationException("boom");
    }
};

// The throwing object is created first, the recorder second. Two updates on each after two frames
// mean that the exception neither cut the frame short for others nor stopped later updates of the
// thrower.
TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedWithTheObjectNameAndEndsThatCallOnly) {
    Thrower* t = nullptr;
    Recorder* r = nullptr;
    World.LoadScene("A", [&] {
        t = &GameObject::Create("Bomb").AddComponent<Thrower>();
        r = &AddRecorder(GameObject::Create("after"), "after");
    });
    StepFrames(2);
    EXPECT_EQ(t->Updates, 2);
    EXPECT_EQ(r->Updates, 2);
    // The entry is the object's name, then the exception's message.
    EXPECT_TRUE(Logs().Contains("Bomb: boom", LogLevel::Error));
}

TEST_F(LifecycleTest, ComponentLookupOnChildrenAndParents) {
    World.LoadScene("A", [] {});
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.GetTransform());
    auto& leaf = GameObject::Create("leaf", &mid.GetTransform());
    auto& leafRecorder = AddRecorder(leaf, "leaf");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &leafRecorder);
    // The search upwards begins with the object itself, so the leaf finds its own recorder.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &leafRecorder);
    mid.SetActive(false);
    // The leaf is active itself, but its inactive parent hides it from the search unless inactive
    // objects are asked for with true.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &leafRecorder);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, SetParentKeepsOrDropsWorldPlacement) {
    World.LoadScene("A", [] {});
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("child");
    child.GetTransform().SetPosition({1, 1, 1});
    // With true the world position stays, so the local one is worked out from the parent: (1 - 10)
    // / 2 = -4.5.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_NEAR(child.GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -4.5, 1e-5);
    // With false the local values stay and the world position gives way: without a parent, local
    // -4.5 is now world -4.5.
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(child.GetTransform().Position().x, -4.5, 1e-5);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    EXPECT_THROW(parent.GetTransform().GetChild(0), IndexOutOfRangeException);
    EXPECT_THROW(parent.GetTransform().SetParent(&parent.GetTransform()), ArgumentException);
}

// A transform's parent is its object's parent's transform, however the object got or lost it; once the
// object is gone, a transform still held reads as gone.
TEST_F(LifecycleTest, ATransformsParentFollowsItsObject) {
    World.LoadScene("A", [] {});
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& child = GameObject::Create("child", &a.GetTransform());
    auto& grandchild = GameObject::Create("grandchild", &child.GetTransform());
    // Compares the two routes to a parent, by object and by transform; a root must give null on
    // both.
    auto agrees = [](const GameObject& o) {
        const GameObject* parent = o.ParentObject();
        return o.GetTransform().Parent() == (parent != nullptr ? &parent->GetTransform() : nullptr);
    };
    EXPECT_EQ(child.GetTransform().Parent(), &a.GetTransform());
    EXPECT_EQ(grandchild.GetTransform().Parent(), &child.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    child.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(child.GetTransform().Parent(), &b.GetTransform());
    child.GetTransform().SetParent(nullptr);
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
    grandchild.GetTransform().SetParent(&a.GetTransform());
    for (const GameObject* o : {&a, &b, &child, &grandchild})
        EXPECT_TRUE(agrees(*o)) << o->Name();

    // Destroyed, its storage held: detached from its parent at the end of the frame.
    std::shared_ptr<Object> held = grandchild.shared_from_this();
    // Both pointers keep their storage alive past the destruction, which makes the reads through
    // grandchild after the step valid.
    const std::shared_ptr<Object> heldTransform = grandchild.GetTransform().shared_from_this();
    Object::Destroy(grandchild);
    StepFrames(1);
    EXPECT_EQ(grandchild.ParentObject(), nullptr);
    EXPECT_EQ(grandchild.GetTransform().Parent(), nullptr);
    // The object freed, its transform held: gone.
    auto& transform = static_cast<Transform&>(*heldTransform);
    // Releases the last hold this test has on the object. From here on grandchild must not be
    // used, only the transform that heldTransform keeps.
    held.reset();
    EXPECT_THROW(transform.Parent(), NullReferenceException);
    EXPECT_THROW(transform.Position(), NullReferenceException);
}

} // namespace

namespace {

TEST_F(LifecycleTest, ASceneWhoseBuilderFailsKeepsNothingItBuiltAndRunsNoCallback) {
    GetEngine().Scenes().RegisterBuilder("Broken", [] {
        AddRecorder(GameObject::Create("early"), "early");
        throw FormatException("bad field");
    });
    GetEngine().Scenes().SetManifest({"Empty", "Broken"});
    // Loads at once, so the results can be checked without stepping a frame.
    GetEngine().Scenes().LoadSceneNow("Broken");
    // The recorder made before the throw was still in the batch: it is dropped without Awake, and
    // so without OnDisable or OnDestroy.
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(GetEngine().Scenes().ActiveScene().Roots().empty());
    EXPECT_TRUE(Logs().Contains("Scene 'Broken' failed to load: bad field", LogLevel::Error));
}

TEST_F(LifecycleTest, ASceneThatFailsToLoadEndsTheGameWithAFailingStatus) {
    GetEngine().Scenes().RegisterBuilder("Broken", [] { throw FormatException("bad field"); });
    GetEngine().Scenes().SetManifest({"Empty", "Broken"});
    GetEngine().Scenes().LoadScene("Broken");
    // LoadScene only files the request; the builder has not run yet.
    EXPECT_FALSE(GetEngine().QuitRequested());
    StepFrames(1);
    EXPECT_TRUE(GetEngine().QuitRequested());
    EXPECT_EQ(GetEngine().ExitCode(), 1);
    EXPECT_TRUE(Logs().Contains("the game stops", LogLevel::Error));
    // A scene the game does not have is refused before anything goes: the game plays on where it was.
    GetEngine().SetExitCode(0);
    GetEngine().Scenes().LoadSceneNow("Missing");
    EXPECT_EQ(GetEngine().ExitCode(), 0);
}

} // namespace
