// Animation players and clips from content files: a template whose player starts its clip on every enable.
#include "engine/animation/AnimationPlayer.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

// Makes a folder of its own the content root and puts the looping clip Bob into it. Bob lifts the
// child Body from y 0 to 1 in half a second and brings it down again by one second.
class AnimationContentTest : public EngineTest {
protected:
    AnimationContentTest() {
        // The root can be set while the folder still lacks the files: Bob and the templates of the
        // tests are written afterwards and are found when they are looked up.
        Content::Current().SetRoot(Files.Root());
        World.LoadScene("S", [] {});
        Files.Write("assets/Bob.json", R"({"Type": "AnimationClip", "Fields": {
            "Name": "Bob", "Duration": 1, "Loop": true, "Curves": [
              {"Path": "Body", "Property": "LocalPosition",
               "Keys": [{"Time": 0, "Value": {"x": 0, "y": 0, "z": 0}},
                        {"Time": 0.5, "Value": {"x": 0, "y": 1, "z": 0}},
                        {"Time": 1, "Value": {"x": 0, "y": 0, "z": 0}}]}]}})");
    }
    // Looks the template up by name and clones it. The clone is enabled on return, so a clip named
    // in its player has already been started, or refused, before the first frame.
    GameObject& Instance(const char* name) {
        return Instantiate(TemplateRef<>(Content::Current().FindTemplate(name)));
    }
    ContentFolder Files;
};

TEST_F(AnimationContentTest, ATemplatePlaysItsClipFromItsStartOnEveryEnable) {
    Files.Write("templates/Figure.json", R"({"Name": "Figure", "Children": [
        {"Name": "Model", "Components": [{"Type": "AnimationPlayer", "Fields": {"Layers": 3, "Clip": "Bob"}}],
         "Children": [{"Name": "Body"}]}]})");
    GameObject& figure = Instance("Figure");
    Transform& model = figure.GetTransform().GetChild(0);
    Transform& body = model.GetChild(0);
    auto& player = *model.GetGameObject().GetComponent<AnimationPlayer>();
    EXPECT_EQ(player.LayerCount(), 3);
    // The clip named in the Clip field goes to layer 0; layer 1 stays empty although the player
    // has three layers.
    ASSERT_NE(player.Layer(0).CurrentClip(), nullptr);
    EXPECT_EQ(player.Layer(0).CurrentClip()->Name, "Bob");
    EXPECT_EQ(player.Layer(1).CurrentClip(), nullptr);

    StepFrames(15); // a quarter second: half way up
    EXPECT_NEAR(body.LocalPosition().y, 0.5f, 1e-4f);
    StepFrames(15);
    // Thirty frames at 60 a second make 0.5 s, the time of the key at the top.
    EXPECT_NEAR(body.LocalPosition().y, 1.0f, 1e-4f);

    figure.SetActive(false);
    figure.SetActive(true); // a new enable starts the clip again
    ASSERT_NE(player.Layer(0).CurrentState(), nullptr);
    // The time is 0 and not the 0.5 s reached before, so disabling gave up the old playback
    // instead of pausing it.
    EXPECT_EQ(player.Layer(0).CurrentState()->Time(), 0);
    StepFrames(15);
    EXPECT_NEAR(body.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(AnimationContentTest, WithoutAClipNothingPlaysAndTwoLayersAreTheDefault) {
    Files.Write("templates/Still.json", R"({"Name": "Still", "Components": [{"Type": "AnimationPlayer"}]})");
    auto& player = *Instance("Still").GetComponent<AnimationPlayer>();
    EXPECT_EQ(player.LayerCount(), 2);
    EXPECT_EQ(player.Layer(0).CurrentClip(), nullptr);
    // Two layers have the indices 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(player.Layer(2), IndexOutOfRangeException);
}

TEST_F(AnimationContentTest, NoLayersIsReportedWithTheObjectAndEveryUseOfALayerFails) {
    Files.Write(
        "templates/Broken.json",
        R"({"Name": "Broken", "Components": [{"Type": "AnimationPlayer", "Fields": {"Layers": 0}}]})");
    // The wrong layer count does not stop the instantiation: it is logged, and the component is
    // still there to be fetched.
    auto& player = *Instance("Broken").GetComponent<AnimationPlayer>();
    EXPECT_TRUE(Logs().Contains(
        "Broken(Clone): The animation player on Broken(Clone) needs at least one layer, not 0",
        LogLevel::Error));
    // Without layers even index 0 fails, and with ArgumentException, where a bad index on a player
    // that has layers raises IndexOutOfRangeException.
    EXPECT_THROW(player.Layer(0), ArgumentException);
    StepFrames(2); // stepping the player is harmless
}

TEST_F(AnimationContentTest, AClipWithKeysOutOfOrderIsRefusedWhenItStarts) {
    // The key at 0.8 s stands before the one at 0.2 s. The order is checked when the player starts
    // the clip, so the error carries the name of the object.
    Files.Write("assets/Jumbled.json", R"({"Type": "AnimationClip", "Fields": {
        "Name": "Jumbled", "Duration": 1, "Curves": [{"Path": "", "Property": "LocalScale",
          "Keys": [{"Time": 0.8, "Value": {"x": 1, "y": 1, "z": 1}}, {"Time": 0.2, "Value": {"x": 2, "y": 2, "z": 2}}]}]}})");
    Files.Write(
        "templates/Odd.json",
        R"({"Name": "Odd", "Components": [{"Type": "AnimationPlayer", "Fields": {"Clip": "Jumbled"}}]})");
    GameObject& odd = Instance("Odd");
    EXPECT_TRUE(Logs().Contains("Odd(Clone): Clip 'Jumbled', curve 0", LogLevel::Error));
    EXPECT_EQ(odd.GetComponent<AnimationPlayer>()->Layer(0).CurrentClip(), nullptr);
    StepFrames(2);
    // The scale is still one after two frames; a clip that played in spite of the error could have
    // pulled it towards the 2 of its other key.
    EXPECT_EQ(odd.GetTransform().LocalScale(), Vector3::One());
}

} // namespace
