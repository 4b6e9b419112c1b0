/*
 * Runs the services start-up against templates written to a temporary content folder, then reads
 * its effects from the info log and the persistent scene. Each test writes its template, or leaves
 * it out, before calling Execute, because that call reads the file.
 */
#include "game/GameTypes.h"
#include "game/startup/ServicesRuntimeInitialization.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Content.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogLevel;
using engine::testing::ContentFolder;

namespace {

class BootstrapTest : public engine::testing::EngineTest {
protected:
    BootstrapTest() {
        RegisterGameTypes();
        engine::Content::Current().SetRoot(Files.Root());
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : Logs().Entries())
            if (entry.Level == LogLevel::Info)
                lines.push_back(entry.Message);
        // Tests compare the whole list, so an info message from elsewhere would also make them
        // fail.
        return lines;
    }
    GameObject* PersistentRoot(const std::string& name) {
        // Destroyed roots are skipped because an object may still be listed after it has been
        // marked as destroyed.
        for (const auto& root : GetEngine().Scenes().PersistentScene().Roots())
            if (root->Name() == name && !root->IsDestroyed())
                return root.get();
        return nullptr;
    }

    ContentFolder Files;
};

TEST_F(BootstrapTest, LogsEachDirectChildInSiblingOrderAndKeepsTheInstanceNamedServices) {
    // The root is called Bundle to show that the instance is renamed. The repeated Loader must be
    // logged twice, and Grandchild not at all, since it is not a direct child.
    Files.Write("templates/Services.json", R"({"Name": "Bundle", "Children": [
        {"Name": "Loader", "Children": [{"Name": "Grandchild"}]},
        {"Name": "Saver"},
        {"Name": "Loader"}]})");
    ServicesRuntimeInitialization::Execute();
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"Loader initialized", "Saver initialized", "Loader initialized"}));
    // Changing the scene shows that the instance is kept and does not belong to the scene that was
    // active at start-up.
    World.LoadScene("Next", [] {});
    StepFrames(1);
    ASSERT_NE(PersistentRoot("Services"), nullptr);
    EXPECT_EQ(PersistentRoot("Services")->Children().size(), 3u);
}

TEST_F(BootstrapTest, TemplateWithoutChildrenLogsNothingAndIsStillKept) {
    Files.Write("templates/Services.json", R"({"Name": "Services"})");
    ServicesRuntimeInitialization::Execute();
    EXPECT_TRUE(InfoLines().empty());
    World.LoadScene("Next", [] {});
    EXPECT_NE(PersistentRoot("Services"), nullptr);
}

TEST_F(BootstrapTest, MissingTemplateIsAnErrorNamingTheFile) {
    try {
        ServicesRuntimeInitialization::Execute();
        // Reached only if Execute returns normally; an exception of another type escapes the
        // handler and fails the test as well.
        ADD_FAILURE() << "no error";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find(Files.Root() + "/templates/Services.json"), std::string::npos)
            << e.what();
    }
}

} // namespace
