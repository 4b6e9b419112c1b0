/*
 * Checks how a level is requested, loaded or refused, in small scenes built by the tests. A
 * request writes the scene's name into the scene-load effect of the loader's feedback list and
 * plays the list; the engine then loads the scene at the end of a frame. The tests therefore make
 * a request, step frames, and read the active scene or the log. The start component makes the same
 * request with the scene name from the global game record, which the fixture resets around each
 * test.
 */
#include "game/startup/GameEnvironment.h"
#include "game/startup/Level0Load.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/ServiceLocator.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/DelayEffect.h"
#include "tests/game/startup/LoaderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogLevel;

namespace {

class LevelLoadingTest : public engine::testing::EngineTest {
protected:
    LevelLoadingTest() {
        GameEnvironment::Data = GameData();
        // Loading an empty scene under each name is enough to make it known; otherwise these names
        // would be refused as "Level 99" is.
        for (const char* name : {"Level 1", "Level 2", "Level 3"})
            World.LoadScene(name, [] {}); // known to the manifest
    }
    ~LevelLoadingTest() override { GameEnvironment::Data = GameData(); }
    std::string Active() { return GetEngine().Scenes().ActiveScene().Name(); }

    int Plays = 0;
};

TEST_F(LevelLoadingTest, LoadLevelTwiceLeavesTheEffectOnTheSecondNameAndPlaysTwice) {
    LevelLoader* loader = nullptr;
    World.LoadScene("Menu", [&] { loader = &MakeLevelLoader(&Plays); });
    loader->LoadLevel("Level 2");
    loader->LoadLevel("Level 3");
    auto* player = loader->GetComponent<engine::FeedbackPlayer>();
    // Both requests share one effect, so the second name replaces the first before the frame ends,
    // and a single step leads to "Level 3".
    EXPECT_EQ(player->GetEffect<engine::SceneLoadEffect>()->DestinationScene, "Level 3");
    EXPECT_EQ(Plays, 2);
    StepFrames(1);
    EXPECT_EQ(Active(), "Level 3");
}

TEST_F(LevelLoadingTest, ALoadIsUnderWayFromTheRequestUntilItsSceneHasLoadedOrBeenRefused) {
    LevelLoader* loader = nullptr;
    World.LoadScene("Menu", [&] {
        loader = &MakeLevelLoader(&Plays);
        // Without this the loader would go away with "Menu" when "Level 2" loads, and the loop
        // below would ask a destroyed object.
        engine::GameObject::DontDestroyOnLoad(loader->GetGameObject()); // as on the services
        auto* player = loader->GetComponent<engine::FeedbackPlayer>();
        auto delay = std::make_unique<engine::DelayEffect>();
        delay->Seconds = 0.25f;
        // The delay goes first so that it holds back the scene load behind it.
        player->Effects.insert(player->Effects.begin(), std::move(delay));
    });
    StepFrames(1);
    EXPECT_FALSE(loader->IsLoading());
    // A name the engine refuses, then one it loads: each is under way for the quarter of a second.
    for (const char* scene : {"Level 99", "Level 2"}) {
        SCOPED_TRACE(scene);
        loader->LoadLevel(scene);
        int framesUnderWay = 0;
        // The limit of 60 frames ends the loop if a load never finishes, and the upper bound below
        // then fails.
        while (loader->IsLoading() && framesUnderWay < 60) {
            ++framesUnderWay;
            StepFrames(1);
        }
        // A quarter of a second is 15 frames at 60 per second; up to two more are allowed for the
        // load itself and for rounding.
        EXPECT_GE(framesUnderWay, 15);
        EXPECT_LE(framesUnderWay, 17);
    }
    EXPECT_EQ(Active(), "Level 2");
    EXPECT_TRUE(Logs().Contains("Level 99", LogLevel::Error));
}

TEST_F(LevelLoadingTest, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
    LevelLoader* loader = nullptr;
    World.LoadScene("Menu", [&] { loader = &MakeLevelLoader(&Plays); });
    loader->LoadLevel("Level 99");
    StepFrames(1);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(Logs().Contains("Level 99", LogLevel::Error));
}

TEST_F(LevelLoadingTest, ListWithoutSceneLoadFailsBeforeAnythingPlays) {
    LevelLoader* loader = nullptr;
    World.LoadScene("Menu", [&] { loader = &MakeLevelLoader(&Plays, false); });
    // The effect is needed to store the destination before the list is played, so its absence
    // throws while the counter is still at 0.
    EXPECT_THROW(loader->LoadLevel("Level 2"), engine::NullReferenceException);
    EXPECT_EQ(Plays, 0);
}

TEST_F(LevelLoadingTest, LoaderWithoutFeedbackFailsWhenCreatedAndAtEachLoad) {
    LevelLoader* loader = nullptr;
    // The engine logs the component's failure under the object's name and building goes on, so the
    // loader exists and is registered although each request to it throws.
    World.LoadScene("Menu", [&] { loader = &GameObject::Create("Bare").AddComponent<LevelLoader>(); });
    EXPECT_TRUE(Logs().Contains("Bare: Object reference not set", LogLevel::Error));
    EXPECT_EQ(&ServiceLocator::GetService<LevelLoader>(), loader); // still registers
    EXPECT_THROW(loader->LoadLevel("Level 2"), engine::NullReferenceException);
}

TEST_F(LevelLoadingTest, FirstSceneLoadsTheSavedSceneAsStored) {
    struct Case {
        const char* Scene;
        int ShopLevel;
    };
    // "Level 3" with shop level 1 is the telling case: the stored name is used as it is, not
    // worked out from the shop level.
    for (Case c : {Case{"Level 1", 1}, Case{"Level 3", 1}}) {
        SCOPED_TRACE(c.Scene);
        GameEnvironment::Data.CurrentScene = c.Scene;
        GameEnvironment::Data.ShopLevel = c.ShopLevel;
        World.LoadScene("First", [&] {
            MakeLevelLoader(&Plays);
            GameObject::Create("Start").AddComponent<Level0Load>();
        });
        StepFrames(1); // Start asks for the load; it happens at the end of the frame
        EXPECT_EQ(Active(), c.Scene);
    }
}

TEST_F(LevelLoadingTest, FirstSceneWithoutLoaderLogsTheMissingServiceAndStays) {
    World.LoadScene("First", [] { GameObject::Create("Start").AddComponent<Level0Load>(); });
    StepFrames(2);
    // The missing service is reported through the log under the object's name, and the game stays
    // in the first scene.
    EXPECT_TRUE(Logs().Contains("Start: Service LevelLoader not found", LogLevel::Error));
    EXPECT_EQ(Active(), "First");
}

} // namespace
