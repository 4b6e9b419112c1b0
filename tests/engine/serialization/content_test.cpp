/*
 * Builds objects, scenes and assets from JSON files in a temporary folder and checks the resulting
 * trees as well as the wording of the errors. A test writes its files first and then goes through
 * Instantiate, LoadSceneNow or LoadAsset. The fixture registers the type names and sets the
 * content root before the test body runs. Holder components note what their fields contained at
 * Awake and append their callbacks to a shared event list, which shows when and in what order
 * things happened. Where one template name is rewritten with new text, the content root is set
 * again before the next load.
 */
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/JsonWriter.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

#include <unistd.h>

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

// An asset type with a non-zero default: a file that gives only its Type must come back with
// Duration 1.
struct Preset {
    float Duration = 1;
    std::string Label;
    void Reflect(FieldVisitor& v) {
        v("Duration", Duration);
        v("Label", Label);
    }
};

// Shared by every Holder in the process, so the fixture's constructor clears it; otherwise one
// test would see the callbacks of the test before it.
std::vector<std::string> g_events;

// Has a field for each kind of reference a file can hold: to a component, to a component of its
// own type, to a game object, to a template, to an asset, and a list of references.
class Holder : public Component {
public:
    std::int32_t Value = 0;
    Ref<Transform> Target;
    Ref<Holder> Peer;
    Ref<GameObject> Object;
    TemplateRef<Holder> Spawn;
    AssetRef<Preset> Look;
    std::vector<Ref<Transform>> Points;

    // -1 means Awake has not run. It differs from the default of Value, so an object that woke
    // with no Value given would show 0 instead.
    std::int32_t ValueAtAwake = -1;
    bool TargetAtAwake = false;

    void Reflect(FieldVisitor& v) {
        v("Value", Value);
        v("Target", Target);
        v("Peer", Peer);
        v("Object", Object);
        v("Spawn", Spawn);
        v("Look", Look);
        v("Points", Points);
    }

protected:
    void Awake() override {
        // These copies freeze the state at Awake. If the fields were filled in afterwards, the
        // copies would keep 0 and false although Value and Target look right later.
        ValueAtAwake = Value;
        TargetAtAwake = static_cast<bool>(Target);
        g_events.push_back(GetGameObject().Name() + ".Awake");
    }
    void OnEnable() override { g_events.push_back(GetGameObject().Name() + ".OnEnable"); }
};

// Has no fields of its own; the tests use it for the Enabled switch and to see whether a component
// was created at all.
class Marker : public Component {};

// Fields read as a save would read them.
class Till : public Component {
public:
    float Limit = 0;
    float Half = 0;
    std::int32_t Money = 0;
    // Starts non-empty so that a null in the file, which must give an empty string, can be told
    // from a field that was skipped.
    std::string Label = "set";
    std::int32_t MinMoneyReward = 5;
    void Reflect(FieldVisitor& v) {
        v("Limit", Limit);
        v("Half", Half);
        v("Money", Money);
        v("Label", Label);
        // The braces list a second key that is accepted for this field. When a file has both keys,
        // the field's own name wins, whichever comes first.
        v("MinMoneyReward", MinMoneyReward, {"MoneyReward"});
    }
};

class ContentTest : public EngineTest {
protected:
    // Files is a member, so the folder already exists when this body asks for its root. A file may
    // name only the types registered here or by the engine, so a new test component needs its own
    // line.
    ContentTest() {
        ComponentTypes::Register<Holder>("Holder");
        ComponentTypes::Register<Marker>("Marker");
        ComponentTypes::Register<Till>("Till");
        AssetTypes::Register<Preset>("Preset");
        Content::Current().SetRoot(Files.Root());
        g_events.clear();
    }
    // Inside the fixture the name Files means this folder, not the engine's file helper. As a
    // member it is destroyed before the EngineTest base, so the folder is gone by the time the
    // base is torn down.
    ContentFolder Files;

    // Gives the error text for a template, or a marker that matches no expected message. Load is
    // inside the try as well, so an error is caught whether it is raised on loading or on
    // building. Other exception types pass through and fail the test.
    std::string InstantiateError(const std::string& name) {
        try {
            Instantiate(Resources::Load(name));
        } catch (const ContentException& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// Paths start at the root's name in the template, although a copy is called "Customer(Clone)". The
// root refers to Hand and Hat, which come later in the text, so references can only be resolved
// once the whole tree exists.
constexpr const char* CustomerTemplate = R"({
  "Name": "Customer",
  "Position": {"x": 1, "y": 2, "z": 3},
  "Components": [
    {"Type": "Holder", "Fields": {"Value": 5, "Target": "Customer/Hand", "Peer": "Customer/Body",
                                  "Object": "Customer", "Points": ["Customer/Hand", "Customer/Body/Hat"]}}
  ],
  "Children": [
    {"Name": "Body", "Components": [{"Type": "Holder", "Fields": {"Target": "Customer/Body/Hat"}}],
     "Children": [{"Name": "Hat", "Active": false}]},
    {"Name": "Hand", "Position": {"x": 0.5, "y": 0, "z": 0}}
  ]
})";

TEST_F(ContentTest, ATemplateInstantiatedTwiceGivesTwoTreesThatReferToThemselves) {
    Files.Write("templates/Customer.json", CustomerTemplate);
    // An empty scene, to give the copies a place to live.
    World.LoadScene("S", [] {});
    TemplateRef<Holder> customer(Content::Current().FindTemplate("Customer"));
    ASSERT_TRUE(customer);

    // A template reference typed as Holder makes Instantiate return the Holder on the copy's root.
    // The position passed here replaces the template's {1, 2, 3}.
    Holder& a = Instantiate(customer, Vector3{10, 0, 0}, Quaternion::Identity());
    // Awake and OnEnable ran before Instantiate returned, after the fields were set.
    EXPECT_EQ(a.ValueAtAwake, 5);
    EXPECT_TRUE(a.TargetAtAwake);
    // Each object gets Awake and then OnEnable before its child's turn comes. Hand and Hat have no
    // Holder and so leave no entries.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Customer(Clone).Awake", "Customer(Clone).OnEnable",
                                                  "Body.Awake", "Body.OnEnable"}));
    Holder& b = Instantiate(customer, Vector3{-10, 0, 0}, Quaternion::Identity());

    // Both copies are compared with objects found by walking their own tree, so a reference into
    // the template or into the other copy would fail.
    for (Holder* h : {&a, &b}) {
        GameObject& root = h->GetGameObject();
        EXPECT_EQ(root.Name(), "Customer(Clone)");
        Transform& hand = *root.GetTransform().Find("Hand");
        Transform& body = *root.GetTransform().Find("Body");
        EXPECT_EQ(h->Target.Get(), &hand);
        EXPECT_EQ(h->Peer.Get(), body.GetGameObject().GetComponent<Holder>());
        EXPECT_EQ(h->Object.Get(), &root);
        ASSERT_EQ(h->Points.size(), 2u);
        EXPECT_EQ(h->Points[1].Get(), body.Find("Hat"));
        // Hat is inactive, yet both Find and the references reach it; being inactive does not hide
        // an object from path lookup.
        EXPECT_FALSE(body.Find("Hat")->GetGameObject().ActiveSelf());
        EXPECT_EQ(h->Peer->Target.Get(), body.Find("Hat"));
        EXPECT_EQ(hand.LocalPosition(), (Vector3{0.5f, 0, 0}));
    }
    EXPECT_EQ(a.GetTransform().Position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(b.GetTransform().Position(), (Vector3{-10, 0, 0}));
    EXPECT_NE(a.Target.Get(), b.Target.Get());

    // Changing one copy leaves the other alone.
    a.Value = 99;
    // The references are checked after a stepped frame. By then the first copy's reference to its
    // Hand reads as empty, while the second still has its own Hand.
    Object::Destroy(a.Target.Get()->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(a.Target);
    EXPECT_TRUE(b.Target);
    EXPECT_EQ(b.Value, 5);
}

TEST_F(ContentTest, InstantiatingUnderAParentKeepsTheTemplatesLocalPlacement) {
    Files.Write("templates/Customer.json", CustomerTemplate);
    World.LoadScene("S", [] {});
    GameObject& parent = GameObject::Create("Parent");
    // With the parent at x = 100, the two modes give different results. The plain call keeps {1,
    // 2, 3} as the local position, which puts the copy at x = 101 in the world; passing true keeps
    // {1, 2, 3} as the world position.
    parent.GetTransform().SetPosition({100, 0, 0});
    GameObject& copy = Instantiate(Resources::Load("Customer"), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    GameObject& kept = Instantiate(Resources::Load("Customer"), &parent.GetTransform(), true);
    EXPECT_EQ(kept.GetTransform().Position(), (Vector3{1, 2, 3}));
    // A name without a file gives an empty handle and no exception. The error comes only when that
    // handle is instantiated, and it is an ArgumentException, not a ContentException.
    EXPECT_FALSE(Resources::Load("Nothing"));
    EXPECT_THROW(Instantiate(Resources::Load("Nothing")), ArgumentException);
}

TEST_F(ContentTest, ASceneFromTheManifestBuildsItsObjectTree) {
    Files.Write("manifest.json", R"({"Scenes": ["Boot", "Main"]})");
    Files.Write("templates/Customer.json", CustomerTemplate);
    Files.Write("assets/Slow.json", R"({"Type": "Preset", "Fields": {"Duration": 2.5, "Label": "slow"}})");
    Files.Write("scenes/Boot.json", R"({"Objects": []})");
    // Shop's Peer names "Waiting", a root that appears later and is itself made from a template.
    // References therefore have to be resolved across the whole scene after all its objects are
    // built.
    Files.Write("scenes/Main.json", R"({
      "Objects": [
        {"Name": "Shop", "Layer": 3, "Tag": "Player", "Rotation": {"x": 0, "y": 90, "z": 0},
         "Scale": {"x": 2, "y": 2, "z": 2},
         "Components": [{"Type": "Holder", "Fields": {"Value": 12, "Target": "Shop/Door", "Look": "Slow",
                                                      "Spawn": "Customer", "Peer": "Waiting"}},
                        {"Type": "Marker", "Enabled": false}],
         "Children": [{"Name": "Door"}, {"Name": "Till"}, {"Name": "Back"}]},
        {"Name": "Hidden", "Active": false, "Components": [{"Type": "Holder"}]},
        {"Template": "Customer", "Name": "Waiting", "Position": {"x": 0, "y": 0, "z": 7}}
      ]})");
    // Loading the manifest hands the scene names to the scene manager; the test does this before
    // it asks for a scene by name.
    Content::Current().LoadManifest();
    EXPECT_EQ(GetEngine().Scenes().Manifest(), (std::vector<std::string>{"Boot", "Main"}));
    GetEngine().Scenes().LoadSceneNow("Main");
    // A content error in a scene is logged rather than thrown, so the log has to be checked to
    // notice a failed load.
    EXPECT_FALSE(Logs().Contains("failed", LogLevel::Error));

    const auto& roots = GetEngine().Scenes().ActiveScene().Roots();
    // Stops the test here if the count is wrong, since the lines below index the roots directly.
    // Their order follows the file.
    ASSERT_EQ(roots.size(), 3u);
    GameObject& shop = *roots[0];
    EXPECT_EQ(shop.Layer(), 3);
    EXPECT_EQ(shop.Tag(), "Player");
    EXPECT_EQ(shop.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(shop.GetTransform().EulerAngles().y, 90, 1e-3);
    ASSERT_EQ(shop.GetTransform().ChildCount(), 3);
    EXPECT_EQ(shop.GetTransform().GetChild(2).GetGameObject().Name(), "Back");
    Holder& holder = *shop.GetComponent<Holder>();
    EXPECT_EQ(holder.ValueAtAwake, 12);
    EXPECT_EQ(holder.Target.Get(), shop.GetTransform().Find("Door"));
    EXPECT_EQ(holder.Look->Duration, 2.5f);
    EXPECT_EQ(holder.Look.Name(), "Slow");
    EXPECT_EQ(holder.Spawn->Name(), "Customer");
    // Enabled belongs to the component entry, beside Type, and not to its Fields.
    EXPECT_FALSE(shop.GetComponent<Marker>()->Enabled());
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_EQ(roots[1]->GetComponent<Holder>()->ValueAtAwake, -1); // inactive: no Awake yet

    // The template instance: renamed, placed, and its own references inside it.
    GameObject& waiting = *roots[2];
    EXPECT_EQ(waiting.Name(), "Waiting");
    // A position given in the scene replaces the template's own. Adding the two would have given
    // {1, 2, 10}.
    EXPECT_EQ(waiting.GetTransform().Position(), (Vector3{0, 0, 7}));
    EXPECT_EQ(holder.Peer.Get(), waiting.GetComponent<Holder>());
    // The template's text says "Customer/Hand", and that still resolves inside this instance
    // although its root is now named "Waiting".
    EXPECT_EQ(waiting.GetComponent<Holder>()->Target.Get(), waiting.GetTransform().Find("Hand"));

    // An asset is loaded once and shared.
    EXPECT_EQ(Content::Current().LoadAsset<Preset>("Slow").Get(), holder.Look.Get());
}

// Runs a table of faulty templates, each with the message it must produce. A message gives the
// file, then the path of the object, then the field as component type and member: a bad Value on B
// under A reads as object 'A/B', field 'Holder.Value'. List elements add their index, as in
// Points[1].
TEST_F(ContentTest, ContentErrorsNameTheFileTheObjectPathAndTheField) {
    World.LoadScene("S", [] {});
    const std::string t = Files.Root() + "/templates/";
    struct Case {
        const char* Json;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {R"({"Name": "A", "Children": [{"Name": "B", "Components": [{"Type": "Holder", "Fields": {"Value": "x"}}]}]})",
         t + "Bad.json: object 'A/B', field 'Holder.Value': expected a 32-bit integer, got a string"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Target": "A/Nowhere"}}]})",
         t + "Bad.json: object 'A', field 'Holder.Target': no object at the path 'A/Nowhere'"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Peer": "A/B"}}], "Children": [{"Name": "B"}]})",
         t + "Bad.json: object 'A', field 'Holder.Peer': the object 'A/B' has no Holder"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Points": ["A", "A/C"]}}]})",
         t + "Bad.json: object 'A', field 'Holder.Points[1]': no object at the path 'A/C'"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Look": "Missing"}}]})",
         t + "Bad.json: object 'A', field 'Holder.Look': no Preset asset named 'Missing'"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Spawn": "Plain"}}]})",
         t + "Bad.json: object 'A', field 'Holder.Spawn': the template 'Plain' has no Holder on its root"},
        {R"({"Name": "A", "Components": [{"Type": "Holder", "Fields": {"Valeu": 1}}]})",
         t + "Bad.json: object 'A', field 'Holder.Valeu': unknown member of the component"},
        {R"({"Name": "A", "Children": [{"Name": "B", "Components": [{"Type": "Crowdd"}]}]})",
         t + "Bad.json: object 'A/B', field 'Components[0].Type': unknown component type 'Crowdd'"},
        {R"({"Name": "A", "Children": [{"Name": "B"}, {"Name": "B"}],
             "Components": [{"Type": "Holder", "Fields": {"Target": "A/B"}}]})",
         t + "Bad.json: object 'A', field 'Holder.Target': the path 'A/B' is ambiguous: two objects are "
             "named 'B'"},
        {R"({"Name": "A", "Position": {"x": "left"}})",
         t + "Bad.json: object 'A', field 'Position.x': expected a float, got a string"},
        {R"({"Name": "A", "Childs": []})", t + "Bad.json: object 'A', field 'Childs': unknown member"},
        {R"({"Name": "A", "Children": [{"Template": "Bad"}]})",
         t + "Bad.json: the template contains an instance of itself"},
        {R"({"Name": "A",)", t + "Bad.json: malformed JSON"},
    };
    // This template exists but has no Holder, so the Spawn case fails on the missing component and
    // not on a missing file.
    Files.Write("templates/Plain.json", R"({"Name": "P"})");
    for (const Case& c : cases) {
        // All cases reuse the name "Bad". Setting the root again before the rewrite is meant to
        // make the next load read the new text instead of a template kept from the previous case.
        Content::Current().SetRoot(Files.Root());
        Files.Write("templates/Bad.json", c.Json);
        // Only the start of the message is compared, so a case may leave out details that follow,
        // such as what the parser adds after "malformed JSON".
        EXPECT_EQ(InstantiateError("Bad").substr(0, c.Expected.size()), c.Expected) << c.Json;
    }
}

// The root's Holder is valid and the fault sits in its child. Waking objects while the tree is
// still being built would therefore record an Awake for A before the error is found.
TEST_F(ContentTest, AFailedInstantiationLeavesNothingBuiltAndRunsNoCallback) {
    Files.Write("templates/Bad.json", R"({"Name": "A", "Components": [{"Type": "Holder"}],
        "Children": [{"Name": "B", "Components": [{"Type": "Holder", "Fields": {"Target": "A/Gone"}}]}]})");
    World.LoadScene("S", [] {});
    const std::size_t before = GetEngine().Scenes().ActiveScene().Roots().size();
    EXPECT_THROW(Instantiate(Resources::Load("Bad")), ContentException);
    // A frame is stepped before the checks, so that an object or callback left waiting for the
    // next frame would show up.
    StepFrames(1);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Roots().size(), before);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ContentTest, ASceneWithAContentErrorLogsItAndLoadsNothing) {
    Files.Write("manifest.json", R"({"Scenes": ["Main"]})");
    // The valid object comes first, so the test shows that one bad reference rejects the entire
    // scene and not just the object that has it.
    Files.Write("scenes/Main.json", R"({"Objects": [
        {"Name": "Fine", "Components": [{"Type": "Holder"}]},
        {"Name": "Shop", "Components": [{"Type": "Holder", "Fields": {"Peer": "Fine/Nope"}}]}]})");
    Content::Current().LoadManifest();
    GetEngine().Scenes().LoadSceneNow("Main");
    EXPECT_TRUE(Logs().Contains(Files.Root() +
                                    "/scenes/Main.json: object 'Shop', field 'Holder.Peer': no object at "
                                    "the path 'Fine/Nope'",
                                LogLevel::Error));
    StepFrames(1);
    // The failed load leaves an active scene with no roots, so this can be asked without a null
    // check.
    EXPECT_TRUE(GetEngine().Scenes().ActiveScene().Roots().empty());
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ContentTest, AssetFilesAreCheckedLikeTheRest) {
    World.LoadScene("S", [] {});
    Files.Write("assets/Odd.json", R"({"Type": "Preset", "Fields": {"Duration": "long"}})");
    Files.Write("assets/Who.json", R"({"Type": "Nothing"})");
    Files.Write("assets/Fine.json", R"({"Type": "Preset"})");
    EXPECT_THROW(Content::Current().LoadAsset<Preset>("Odd"), ContentException);
    EXPECT_THROW(Content::Current().LoadAsset<Preset>("Who"), ContentException);
    EXPECT_EQ(Content::Current().LoadAsset<Preset>("Fine")->Duration, 1.0f);
    // An asset name is not treated as a path. The text would lead to the existing Fine.json if
    // joined to the assets folder, yet the result is empty, as for an unknown name.
    EXPECT_FALSE(Content::Current().LoadAsset<Preset>("../assets/Fine"));
    try {
        // The second attempt at the same broken file must report the error again; the earlier
        // failure is not kept as a result. An asset has no object path, so the message goes
        // straight from the file to the field.
        Content::Current().LoadAsset<Preset>("Odd");
    } catch (const ContentException& e) {
        EXPECT_EQ(std::string(e.what()),
                  Files.Root() + "/assets/Odd.json, field 'Duration': expected a float, got a string");
    }
}

TEST_F(ContentTest, ComponentFieldsAreReadAsTheSaveReaderReadsThem) {
    World.LoadScene("S", [] {});
    // The numbers sit on rounding edges. Half is just above the midpoint between 1 and the next
    // float: rounding to double first would land on the midpoint and then on 1, while direct
    // rounding gives 1.0000001. Limit is slightly above the largest float but still rounds to it.
    // Money appears three times, once in lower case, and the last value counts.
    Files.Write("templates/Till.json", R"({"Name": "T", "Components": [{"Type": "Till", "Fields": {
        "Limit": 3.4028235E+38, "Half": 1.00000005960464477539062501,
        "Money": 1, "money": 2, "Money": 3, "Label": null, "MoneyReward": 8}}]})");
    Till& till = *Instantiate(Resources::Load("Till")).GetComponent<Till>();
    EXPECT_EQ(till.Limit, std::numeric_limits<float>::max());
    EXPECT_EQ(till.Half, 1.0000001f);
    EXPECT_EQ(till.Money, 3);
    EXPECT_EQ(till.Label, "");
    EXPECT_EQ(till.MinMoneyReward, 8);

    // The field's own name gives 9 in each case, in either order and also in lower case. In the
    // last case the second key even has the wrong type, which goes unreported because the own name
    // is present.
    const std::pair<const char*, std::int32_t> rewards[] = {
        {R"({"MinMoneyReward": 9})", 9},
        {R"({"MoneyReward": 7, "MinMoneyReward": 9})", 9},
        {R"({"MinMoneyReward": 9, "MoneyReward": 7})", 9},
        {R"({"minmoneyreward": 9, "MoneyReward": "x"})", 9},
    };
    for (auto [fields, expected] : rewards) {
        Content::Current().SetRoot(Files.Root());
        Files.Write("templates/Till.json",
                    std::string(R"({"Components": [{"Type": "Till", "Fields": )") + fields + "}]}");
        EXPECT_EQ(Instantiate(Resources::Load("Till")).GetComponent<Till>()->MinMoneyReward, expected)
            << fields;
    }

    // An early duplicate of the wrong type is an error even if a later one would be fine. The
    // message uses the key as the file spells it, so the second case says MoneyReward.
    // 3.40282357e38 lies past the point where rounding still gives the largest float, unlike the
    // Limit accepted above.
    const std::pair<const char*, std::string> errors[] = {
        {R"({"Money": "x", "Money": 1})", "field 'Till.Money': expected a 32-bit integer, got a string"},
        {R"({"MoneyReward": "x"})", "field 'Till.MoneyReward': expected a 32-bit integer, got a string"},
        {R"({"Limit": 3.40282357e38})", "field 'Till.Limit': expected a float, got the number "
                                        "3.40282357e+38, which is out of range"},
    };
    for (auto [fields, expected] : errors) {
        Content::Current().SetRoot(Files.Root());
        Files.Write("templates/Till.json",
                    std::string(R"({"Name": "T", "Components": [{"Type": "Till", "Fields": )") + fields +
                        "}]}");
        EXPECT_EQ(InstantiateError("Till"), Files.Root() + "/templates/Till.json: object 'T', " + expected)
            << fields;
    }
}

TEST_F(ContentTest, AnObjectMemberGivenTwiceTakesItsLastValue) {
    World.LoadScene("S", [] {});
    // Repeated arrays replace each other and are not merged: the copy gets children Y and Z but no
    // X, and no Marker. The same holds within a component entry, where Holder replaces Till as the
    // Type.
    Files.Write("templates/Twice.json", R"({"Name": "A", "Name": "B", "Active": false, "Active": true,
        "Components": [{"Type": "Marker"}], "Components": [{"Type": "Till", "Type": "Holder"}],
        "Children": [{"Name": "X"}], "Children": [{"Name": "Y"}, {"Name": "Z"}]})");
    GameObject& copy = Instantiate(Resources::Load("Twice"));
    EXPECT_EQ(copy.Name(), "B(Clone)");
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Till>(), nullptr);
    EXPECT_NE(copy.GetComponent<Holder>(), nullptr);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    EXPECT_EQ(copy.GetTransform().GetChild(0).GetGameObject().Name(), "Y");

    Files.Write("manifest.json", R"({"Scenes": ["Old"], "Scenes": ["Boot", "Main"]})");
    Content::Current().LoadManifest();
    EXPECT_EQ(GetEngine().Scenes().Manifest(), (std::vector<std::string>{"Boot", "Main"}));

    // Taking the last value does not excuse the earlier ones: the integer is rejected although a
    // valid name follows.
    Files.Write("templates/Mistyped.json", R"({"Name": 1, "Name": "A"})");
    EXPECT_EQ(InstantiateError("Mistyped"),
              Files.Root() + "/templates/Mistyped.json, field 'Name': expected a string, got the integer 1");
}

// Writes one reference of each kind, then reads the text back and expects the same objects. A
// scene object becomes its path from the root, templates and assets become their names, and an
// empty reference becomes null.
TEST_F(ContentTest, ReferencesRoundTripThroughTheWriterAsPathsAndNames) {
    Files.Write("templates/Customer.json", CustomerTemplate);
    Files.Write("assets/Slow.json", R"({"Type": "Preset"})");
    World.LoadScene("S", [] {
        auto& shop = GameObject::Create("Shop");
        GameObject::Create("Door", &shop.GetTransform());
    });
    struct Links {
        Ref<Transform> Door;
        Ref<GameObject> Shop;
        TemplateRef<Holder> Spawn;
        AssetRef<Preset> Look;
        // Left unset on purpose, to cover the empty reference in both directions.
        Ref<Transform> Nothing;
        void Reflect(FieldVisitor& v) {
            v("Door", Door);
            v("Shop", Shop);
            v("Spawn", Spawn);
            v("Look", Look);
            v("Nothing", Nothing);
        }
    };
    Links links;
    GameObject& shop = *GetEngine().Scenes().ActiveScene().Roots()[0];
    links.Door = shop.GetTransform().Find("Door");
    links.Shop = shop;
    links.Spawn = TemplateRef<Holder>(Content::Current().FindTemplate("Customer"));
    links.Look = Content::Current().LoadAsset<Preset>("Slow");
    const std::string text = ToJson(links, false);
    EXPECT_EQ(text, R"({"Door":"Shop/Door","Shop":"Shop","Spawn":"Customer","Look":"Slow","Nothing":null})");
    // Text alone cannot identify an object, so reading needs a resolver to look up the paths and
    // names. The options hold only a pointer to it, so it must outlive the read.
    SceneResolver resolver;
    JsonReadOptions options;
    options.Resolver = &resolver;
    auto back = FromJson<Links>(text, options);
    ASSERT_TRUE(back);
    // Equality here means the same live object, not an equal copy.
    EXPECT_EQ(back->Door, links.Door);
    EXPECT_EQ(back->Shop, links.Shop);
    EXPECT_EQ(back->Spawn, links.Spawn);
    EXPECT_EQ(back->Look, links.Look);
    EXPECT_FALSE(back->Nothing);
}

} // namespace
