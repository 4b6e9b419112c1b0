// An exception from a callback of an object built from content: the log line names the object, its
// component type, its file and the references left unset (or the lists left empty), and the same error of
// every instance of a template, every frame, is one line.
#include "engine/async/Task.h"
#include "engine/core/World.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

// Reaches for its references every frame, as a customer reaches for its animations; a task of its own does
// the same once a second.
class Walker : public Component {
public:
    // Left unset by the templates below. Nothing in this class uses `Carried`, but the log names
    // it beside `Target`: the report lists the unset references, not just the one that failed.
    Ref<Transform> Target;
    Ref<GameObject> Carried;
    std::vector<Ref<Transform>> Points;
    std::int32_t Steps = 0;
    bool UsePoints = false;
    bool UseTask = false;
    // These names are both the keys in the template's "Fields" and the names shown in the log
    // line, so renaming one changes the expected messages.
    void Reflect(FieldVisitor& v) {
        v("Target", Target);
        v("Carried", Carried);
        v("Points", Points);
        v("Steps", Steps);
        v("UsePoints", UsePoints);
        v("UseTask", UseTask);
    }

protected:
    void Start() override {
        // With UseTask on, Update returns at once, so the error can come only from the task.
        if (UseTask)
            Walk();
    }
    void Update() override {
        if (UseTask)
            return;
        if (UsePoints) {
            // Raises the index error itself, since operator[] on an empty std::vector is undefined
            // behaviour and would not throw.
            if (Points.empty())
                throw IndexOutOfRangeException();
            return;
        }
        // With `Target` unset this throws the "Object reference not set" error, again in each
        // frame.
        Target->SetPosition({1, 0, 0});
    }

private:
    Task Walk() {
        // Puts the failure half a second later and outside Start and Update, so it has to be
        // reported through the task.
        co_await Delay(0.5f);
        Target->SetPosition({1, 0, 0});
    }
};

class ErrorReportTest : public EngineTest {
protected:
    ErrorReportTest() {
        // The templates name the type "Walker", so it must be registered before one is loaded.
        ComponentTypes::Register<Walker>("Walker");
        Content::Current().SetRoot(Files.Root());
        World.LoadScene("S", [] {});
    }
    // The messages of error level in the order they were logged; entries of other levels are
    // skipped.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& entry : Logs().Entries())
            if (entry.Level == LogLevel::Error)
                lines.push_back(entry.Message);
        return lines;
    }
    // Numbers the copies "Idle 0", "Idle 1" and so on. Only the root is renamed, so a child such
    // as "Legs" keeps the name from its file.
    void Spawn(const char* name, int count) {
        for (int i = 0; i < count; ++i)
            Instantiate(Resources::Load(name)).SetName(std::string(name) + " " + std::to_string(i));
    }
    ContentFolder Files;
};

TEST_F(ErrorReportTest, EveryInstanceFailingEveryFrameIsOneLineNamingTheFileAndTheUnsetFields) {
    Files.Write("templates/Lost.json",
                R"({"Name": "Lost", "Children": [{"Name": "Legs", "Components": [{"Type": "Walker"}]}]})");
    Spawn("Lost", 5);
    // Five instances failing over 30 frames make about 150 errors, and one line is expected.
    StepFrames(30);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Legs: Object reference not set to an instance of an object. (Walker in " +
                            Files.Root() + "/templates/Lost.json; unset: Target, Carried)"});
}

TEST_F(ErrorReportTest, AnEmptyListIsNamedForAnIndexErrorAndATaskIsNamedToo) {
    Files.Write("templates/Idle.json",
                R"({"Name": "Idle", "Components": [{"Type": "Walker", "Fields": {"UsePoints": true}}]})");
    Files.Write("templates/Later.json",
                R"({"Name": "Later", "Components": [{"Type": "Walker", "Fields": {"UseTask": true}}]})");
    Spawn("Idle", 3);
    Spawn("Later", 3);
    // Long enough for the delay of 0.5 seconds. Idle fails from its first update, so its line
    // comes first.
    StepSeconds(1);
    // The differing names do not make separate lines: the first instance stands for all three. An
    // index error lists empty lists, a reference error the unset references, even though Points is
    // empty there too.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Idle 0: Index was outside the bounds of the array. (Walker in " + Files.Root() +
                                "/templates/Idle.json; empty: Points)",
                            "Later 0: Object reference not set to an instance of an object. (Walker in " +
                                Files.Root() + "/templates/Later.json; unset: Target, Carried)"}));
}

// With no content file to group them by, the same error from two objects gives two lines, still
// just one for each over ten frames, and the brackets hold no path.
TEST_F(ErrorReportTest, ObjectsMadeInCodeAreToldApartByName) {
    for (const char* name : {"a", "b"})
        GameObject::Create(name).AddComponent<Walker>();
    StepFrames(10);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "a: Object reference not set to an instance of an object. (Walker; unset: Target, "
                  "Carried)",
                  "b: Object reference not set to an instance of an object. (Walker; unset: Target, "
                  "Carried)"}));
}

} // namespace
