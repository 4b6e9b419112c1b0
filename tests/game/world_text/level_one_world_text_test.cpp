// The world-space floating texts that "Level 1" ships on its canvas object: nothing in the game calls them,
// but each entry point shows its text when called, the small and the big one where the level's camera sees
// them.
#include "game/floating_text/InteractivityManager.h"
#include "game/floating_text/InteractivityManager_UI.h"

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "tests/game/ShippedContentTest.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using engine::FeedbackPlayer;
using engine::FloatingTextEffect;
using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

namespace {

class LevelOneWorldTextTest : public ShippedContentTest {
protected:
    LevelOneWorldTextTest() {
        GetEngine().Scenes().LoadSceneNow("Level 1");
        StepFrames(2);
        Manager = InteractivityManager::im.Get();
    }
    FloatingTextEffect& Effect(const char* player) {
        engine::Transform* child = Manager->GetTransform().Find(player);
        if (child == nullptr)
            throw std::logic_error(std::string("no Canvas/") + player);
        return *child->GetGameObject().GetComponent<FeedbackPlayer>()->GetEffect<FloatingTextEffect>();
    }
    /// The texts an effect shows now.
    static std::vector<std::string> Texts(const FloatingTextEffect& effect) {
        std::vector<std::string> texts;
        for (const engine::WorldText* text : effect.Shown())
            texts.push_back(text->GetText());
        return texts;
    }
    /// Whether the main camera sees the point: in front of it and inside the screen.
    static bool OnScreen(Vector3 world) {
        const Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return p.z > 0 && p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960;
    }

    InteractivityManager* Manager = nullptr;
};

TEST_F(LevelOneWorldTextTest, TheManagerSitsOnTheCanvasBesideTheCanvasTexts) {
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->GetGameObject().Name(), "Canvas");
    EXPECT_EQ(Manager->imui.Get(), Manager->GetComponent<InteractivityManager_UI>());
    EXPECT_NE(Manager->imui.Get(), nullptr);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(LevelOneWorldTextTest, EachEntryPointShowsItsText) {
    ASSERT_NE(Manager, nullptr);
    const Vector3 customer = Find("Tutorial customers").GetTransform().Find("Customer 2")->Position();
    Manager->Play_IMSmallText(customer, "+12$");
    FloatingTextEffect& small = Effect("FB_SmallText");
    ASSERT_EQ(Texts(small), std::vector<std::string>{"+12$"});
    EXPECT_TRUE(OnScreen(small.Shown()[0]->GetTransform().Position()));

    Manager->SpawnBigText(true, "LEVEL UP!", Vector3{});
    FloatingTextEffect& big = Effect("FB_BigText");
    ASSERT_EQ(Texts(big), std::vector<std::string>{"LEVEL UP!"});
    const Vector3 anchor = Find("BigTextPos").GetTransform().Position();
    EXPECT_EQ(big.Shown()[0]->GetTransform().Position(), anchor);
    EXPECT_TRUE(OnScreen(anchor));

    // The projected messages play at the camera's own depth, as the manager's rule says: shown, not seen.
    Manager->Play_IMBigText(false, "Hello");
    EXPECT_EQ(Texts(small).back(), "Hello");
    EXPECT_EQ(small.Shown().back()->GetTransform().Position().z,
              engine::Camera::Main()->GetTransform().Position().z + small.Offset.z);
    Manager->Play_IMBigText(true, "not this");
    const std::set<std::string> random{"Nice!", "Great!", "Wow!"};
    EXPECT_TRUE(random.contains(Texts(small).back())) << Texts(small).back();

    std::set<std::string> picked;
    for (int i = 0; i < 60; ++i)
        picked.insert(Manager->GetRandomText());
    EXPECT_EQ(picked, random);

    const Vector3 camera = engine::Camera::Main()->GetTransform().Position();
    const Vector3 top = Manager->SetSpawPos();
    EXPECT_EQ(Find("BigTextPos").GetTransform().Position(), Vector3(top.x, top.y, -camera.z));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);

    StepSeconds(2);
    EXPECT_TRUE(small.Shown().empty());
    EXPECT_TRUE(big.Shown().empty());
}

} // namespace
