/*
 * Drives InteractivityManager in a scene built in code and checks which player shows a text, with
 * what words and at what point. S gives the tests the manager, its players, the anchor and the
 * camera, and records the plays of each player, so a test can compare what was asked of a player
 * with what is on screen. Small texts and big messages go through the small player, SpawnBigText
 * through the big one. The later tests take away the random list, the camera, the effects or the
 * players and check that a failing call leaves no play behind.
 */
#include "game/floating_text/InteractivityManager.h"

#include "engine/core/GameObject.h"
#include "tests/game/world_text/WorldTextScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using engine::GameObject;
using engine::LogLevel;
using engine::NullReferenceException;
using engine::Vector3;

namespace {

// Allows a thousandth per axis, for points that went through the camera's projection. Points that
// are handed on unchanged are compared exactly instead.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class WorldTextTest : public engine::testing::EngineTest {
protected:
    // The big-message test writes the top centre pixel out as (270, 960), so a new size here means
    // a new literal there.
    static constexpr int ScreenWidth = 540, ScreenHeight = 960;

    WorldTextTest() { GetEngine().SetScreenSize(ScreenWidth, ScreenHeight); }

    /// Loads a scene holding the world-text pieces; `more` runs in the builder afterwards.
    void Load(std::vector<std::string> randomTexts = {"Nice!", "Great!", "Wow!"},
              const std::function<void()>& more = {}) {
        // The builder captures this call's locals by reference. That holds because the scene is
        // built before LoadScene returns; the same builder must not run again later.
        World.LoadScene("Level", [&] {
            S.Build(std::move(randomTexts));
            if (more)
                more();
        });
    }

    /// The world point that the main camera (60 degree view, looking along +z) sees under the screen
    /// pixel (x, y) at `depth` in front of it.
    static Vector3 UnderScreenPoint(float x, float y, float depth) {
        // Half of the 60 degree view is 30 degrees, pi / 6. Pixel (270, 960) at depth 10 gives x
        // factor 0 and y factor 1, so the point lies 10 tan 30 degrees, about 5.77, above the
        // camera's axis.
        const float tanHalf = std::tan(std::numbers::pi_v<float> / 6);
        const float aspect = static_cast<float>(ScreenWidth) / ScreenHeight;
        return WorldTextScene::CameraPosition + Vector3{(2 * x / ScreenWidth - 1) * tanHalf * aspect * depth,
                                                        (2 * y / ScreenHeight - 1) * tanHalf * depth, depth};
    }

    // A test that loads more than once assigns a new WorldTextScene first, so that plays recorded
    // in the previous round don't count in the next.
    WorldTextScene S;
};

TEST_F(WorldTextTest, SmallTextSetsTheFirstSmallEffectsTextThenPlaysItAtThePoint) {
    engine::FloatingTextEffect* second = nullptr;
    // The extra floating text goes in at index 1, behind the first. Its text staying empty shows
    // that the manager writes to the first one and not to every floating text in the list.
    Load({}, [&] {
        S.Small->Effects.insert(S.Small->Effects.begin() + 1, WorldTextScene::StillText());
        second = dynamic_cast<engine::FloatingTextEffect*>(S.Small->Effects[1].get());
    });
    S.Manager->Play_IMSmallText(Vector3{1, 2, 3}, "+5");

    ASSERT_EQ(S.SmallPlays.size(), 1u);
    EXPECT_EQ(S.SmallPlays[0].Position, (Vector3{1, 2, 3}));
    EXPECT_EQ(S.SmallPlays[0].Intensity, 1.0f);
    EXPECT_EQ(S.SmallPlays[0].Text, "+5"); // set before the play
    EXPECT_EQ(second->Text, "");
    EXPECT_TRUE(S.BigPlays.empty());
    ASSERT_EQ(S.SmallText().Shown().size(), 1u);
    EXPECT_EQ(S.SmallText().Shown()[0]->GetText(), "+5");
    EXPECT_EQ(S.SmallText().Shown()[0]->GetTransform().Position(), (Vector3{1, 2, 3}));
    StepSeconds(1.1f);
    EXPECT_TRUE(S.SmallText().Shown().empty()); // the effect's lifetime, not the manager's
}

TEST_F(WorldTextTest, TheManagerCreatedLastIsImAndADestroyedOneReadsAbsent) {
    Load();
    EXPECT_EQ(InteractivityManager::im.Get(), S.Manager);
    InteractivityManager& second = S.AddManager("Second canvas", {});
    EXPECT_EQ(InteractivityManager::im.Get(), &second);
    // The check comes after a stepped frame, so the test claims nothing about im during the frame
    // of the destroy itself.
    GameObject::Destroy(second.GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(InteractivityManager::im); // nothing sets it back to the first one
}

TEST_F(WorldTextTest, CreationFindsTheCanvasTextManagerOfTheSameObjectOnly) {
    Load();
    EXPECT_FALSE(S.Manager->imui); // none on the canvas object
    S.Manager->GetGameObject().AddComponent<InteractivityManager_UI>();
    EXPECT_FALSE(S.Manager->imui); // looked up at creation only

    InteractivityManager_UI* canvasTexts = nullptr;
    // The manager looks for the component while it is being created, so this callback has to run
    // before AddManager adds the manager.
    InteractivityManager& second = S.AddManager("Second canvas", {}, [&](GameObject& object) {
        canvasTexts = &object.AddComponent<InteractivityManager_UI>();
    });
    EXPECT_EQ(second.imui.Get(), canvasTexts);
}

TEST_F(WorldTextTest, BigMessagePlaysThroughTheSmallPlayerUnderTheAnchorsScreenPointAtTheCamerasZ) {
    struct Case {
        bool RandomText;
        const char* Shown;
    };
    // The list holds a single entry, which makes the random case predictable: false must show the
    // argument, true must show "Wow!".
    for (Case c : {Case{false, "Hello"}, Case{true, "Wow!"}}) {
        SCOPED_TRACE(c.RandomText);
        S = WorldTextScene();
        Load({"Wow!"});
        // The anchor's position read as a screen point: the top centre pixel, 10 in front of the camera.
        S.Anchor->SetPosition(Vector3{270, 960, 10});
        S.Manager->Play_IMBigText(c.RandomText, "Hello");

        ASSERT_EQ(S.SmallPlays.size(), 1u);
        EXPECT_EQ(S.SmallPlays[0].Text, c.Shown);
        EXPECT_EQ(S.SmallPlays[0].Intensity, 1.0f);
        // x and y of the point seen there (2, 3 + 10 tan 30 degrees, 0); z the camera's own, -10.
        ExpectNear(S.SmallPlays[0].Position,
                   Vector3{2, 3 + 10 * std::tan(std::numbers::pi_v<float> / 6), -10});
        // Despite the method's name, the big player and its effect stay untouched.
        EXPECT_TRUE(S.BigPlays.empty());
        EXPECT_EQ(S.BigText().Text, "");
    }
}

TEST_F(WorldTextTest, ARandomPickIsAlwaysOneOfTheList) {
    Load({"Wow!"});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(S.Manager->GetRandomText(), "Wow!");

    S = WorldTextScene();
    Load({"Nice!", "Great!", "Wow!"});
    std::set<std::string> shown;
    // With even odds, the chance that 60 picks miss one of three texts is about 3 * (2/3)^60,
    // below one in a billion. The fixture's fixed seed makes the outcome repeatable as well.
    for (int i = 0; i < 60; ++i) {
        S.Manager->Play_IMBigText(true, "Hello");
        shown.insert(S.SmallPlays.back().Text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Nice!", "Great!", "Wow!"}));
}

TEST_F(WorldTextTest, SpawnBigTextShowsTheGivenTextWhateverUseRandomSaysAndFollowsTheAnchor) {
    for (bool useRandom : {false, true}) {
        SCOPED_TRACE(useRandom);
        S = WorldTextScene();
        Load();
        S.Anchor->SetPosition(Vector3{0, 4, 0});
        S.Manager->SpawnBigText(useRandom, "Level up!", Vector3{7, 8, 9});

        ASSERT_EQ(S.BigPlays.size(), 1u);
        EXPECT_EQ(S.BigPlays[0].Text, "Level up!");
        // The play gets the caller's point, (7, 8, 9), but the text appears at the anchor, (0, 4,
        // 0), because the effect's Target is set to it. Moving the anchor then moves the text with
        // the next frame.
        EXPECT_EQ(S.BigPlays[0].Position, (Vector3{7, 8, 9}));
        EXPECT_EQ(S.BigPlays[0].Intensity, 1.0f);
        EXPECT_EQ(S.BigText().Target.Get(), S.Anchor);
        EXPECT_TRUE(S.SmallPlays.empty());
        ASSERT_EQ(S.BigText().Shown().size(), 1u);
        engine::WorldText& text = *S.BigText().Shown()[0];
        EXPECT_EQ(text.GetTransform().Position(), (Vector3{0, 4, 0}));
        S.Anchor->SetPosition(Vector3{5, 5, 5});
        StepFrames(1);
        EXPECT_EQ(text.GetTransform().Position(), (Vector3{5, 5, 5}));
    }
}

TEST_F(WorldTextTest, SpawnBigTextLooksItsEffectUpAtEachCall) {
    Load();
    // The list changes after the manager was created: the new first floating text is the one used.
    S.Big->Effects[0] = WorldTextScene::StillText();
    // An effect remembered from creation would be the one just replaced, and the new one would
    // stay without text.
    S.Manager->SpawnBigText(false, "Fresh", Vector3{});
    EXPECT_EQ(S.BigText().Text, "Fresh");
    EXPECT_EQ(S.BigText().Shown().size(), 1u);
}

TEST_F(WorldTextTest, SetSpawPosPutsTheAnchorAtTheNegatedCameraZWhileTheBigMessagePlaysAtTheCameraZ) {
    Load();
    // The top centre of the screen at depth 0 is the camera's own position.
    const Vector3 returned = S.Manager->SetSpawPos();
    ExpectNear(returned, WorldTextScene::CameraPosition);
    // The camera stands at z -10, so the anchor's z becomes 10 while the returned point keeps -10.
    ExpectNear(S.Anchor->Position(), Vector3{2, 3, 10});

    S.Manager->Play_IMBigText(false, "Top");
    ASSERT_EQ(S.SmallPlays.size(), 1u);
    // The anchor (2, 3, 10) read as pixel (2, 3) at depth 10; the play at the camera's z, -10.
    const Vector3 seen = UnderScreenPoint(2, 3, 10);
    // Pixel (2, 3) is almost the bottom left corner, so the point seen there is about (-1.22,
    // -2.74, 0). The play takes its x and y and replaces z with -10.
    ExpectNear(S.SmallPlays[0].Position, Vector3{seen.x, seen.y, -10});
    EXPECT_EQ(S.SmallPlays[0].Text, "Top");
}

TEST_F(WorldTextTest, AnEmptyRandomListLogsOneErrorNamingTheManagerAndShowsNothing) {
    // The explicit {} passes an empty list; leaving the argument out would load the three default
    // texts.
    Load({});
    EXPECT_EQ(S.Manager->GetRandomText(), "");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logs().Contains("InteractivityManager on 'Canvas': RandomTexts is empty", LogLevel::Error));

    // The failed pick logs the second error and ends the call before the effect's text is set, so
    // "Hello" does not step in for the missing random text.
    S.Manager->Play_IMBigText(true, "Hello");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(S.SmallPlays.empty());
    EXPECT_TRUE(S.SmallText().Shown().empty());
    EXPECT_EQ(S.SmallText().Text, "");
    EXPECT_FALSE(S.Small->IsPlaying());

    // Only a random pick needs the list.
    S.Manager->Play_IMBigText(false, "Hello");
    ASSERT_EQ(S.SmallPlays.size(), 1u);
    EXPECT_EQ(S.SmallPlays[0].Text, "Hello");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
}

TEST_F(WorldTextTest, WithoutAMainCameraTheScreenOperationsFailAndChangeNothing) {
    Load();
    S.Anchor->SetPosition(Vector3{1, 1, 1});
    // The camera object stays in the scene; without its tag it no longer counts as the main
    // camera.
    S.MainCamera->GetGameObject().SetTag("Untagged");
    EXPECT_THROW(S.Manager->Play_IMBigText(false, "Hello"), NullReferenceException);
    EXPECT_THROW(S.Manager->SetSpawPos(), NullReferenceException);
    // Both calls must get the camera before they write anything, so neither the effect's text nor
    // the anchor has changed.
    EXPECT_TRUE(S.SmallPlays.empty());
    EXPECT_EQ(S.SmallText().Text, "");
    EXPECT_EQ(S.Anchor->Position(), (Vector3{1, 1, 1}));
    // The world-point operations need no camera.
    S.Manager->Play_IMSmallText(Vector3{}, "+1");
    S.Manager->SpawnBigText(false, "Big", Vector3{});
    EXPECT_EQ(S.SmallPlays.size(), 1u);
    EXPECT_EQ(S.BigPlays.size(), 1u);
}

TEST_F(WorldTextTest, PlayersWithoutAFloatingTextFailBeforePlaying) {
    // One entry in the list keeps the empty-list path from ending the random call early; what
    // fails here is the missing floating text.
    Load({"Wow!"}, [&] {
        S.Small->Effects.erase(S.Small->Effects.begin());
        S.Big->Effects.erase(S.Big->Effects.begin());
    });
    EXPECT_THROW(S.Manager->Play_IMSmallText(Vector3{}, "+1"), NullReferenceException);
    EXPECT_THROW(S.Manager->Play_IMBigText(true, "Hello"), NullReferenceException);
    EXPECT_THROW(S.Manager->SpawnBigText(false, "Big", Vector3{}), NullReferenceException);
    EXPECT_TRUE(S.SmallPlays.empty());
    EXPECT_TRUE(S.BigPlays.empty());
}

TEST_F(WorldTextTest, ADestroyedOrEmptiedPlayerFailsInsteadOfUsingItsOldEffect) {
    Load();
    // Two stages: first the player lives but its list is empty, then both player objects are gone.
    // Either way the call must throw rather than write to an effect that no longer exists.
    S.Small->Effects.clear(); // the cached small effect is gone with the list
    EXPECT_THROW(S.Manager->Play_IMSmallText(Vector3{}, "+1"), NullReferenceException);
    GameObject::Destroy(S.Small->GetGameObject());
    GameObject::Destroy(S.Big->GetGameObject());
    StepFrames(1);
    EXPECT_THROW(S.Manager->Play_IMSmallText(Vector3{}, "+1"), NullReferenceException);
    EXPECT_THROW(S.Manager->Play_IMBigText(false, "Hello"), NullReferenceException);
    EXPECT_THROW(S.Manager->SpawnBigText(false, "Big", Vector3{}), NullReferenceException);
}

TEST_F(WorldTextTest, AManagerWithoutPlayersLogsItsMissingFieldWhenCreated) {
    InteractivityManager* manager = nullptr;
    // The scene is built without S, since this manager must have no fields set. Creation logs the
    // error but goes through, and the manager still becomes im; the failure comes with the first
    // call that needs a player.
    World.LoadScene("Level",
                    [&] { manager = &GameObject::Create("Canvas").AddComponent<InteractivityManager>(); });
    EXPECT_TRUE(Logs().Contains("Canvas: FB_SmallText is not set", LogLevel::Error));
    EXPECT_EQ(InteractivityManager::im.Get(), manager);
    EXPECT_THROW(manager->Play_IMSmallText(Vector3{}, "+1"), NullReferenceException);
    EXPECT_THROW(manager->SpawnBigText(false, "Big", Vector3{}), NullReferenceException);
}

} // namespace
