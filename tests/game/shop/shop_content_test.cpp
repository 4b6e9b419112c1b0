// The shipped levels hold what the shop's rules rely on: exactly one shop (a purchase with none is not
// charged), four gathering points, an exit that every shop path reaches after leading its shopper back into
// the shop's trigger, one spawner per parking spot under the wave manager, which starts switched off, and the
// onboarding with its tutorial group. Every shop path is walked on the level's own navigation mesh. The five
// levels follow the first scene in order, each with one spawner more and better rewards than the one before,
// and each with the whole interface: the money label, the panel's three buttons, the floating texts and the
// hint.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/crowd/Destroyer.h"
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/idle_kit/BNUI_BaseIncrementalButton.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"
#include "game/shop/OnBoarding.h"
#include "game/shop/Shop.h"
#include "game/shop/UpgradeCarsButton.h"
#include "game/shop/UpgradeParkingButton.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/startup/GameEnvironment.h"
#include "tests/game/ShippedContentTest.h"
#include "tests/support/SceneQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

/// Reads a field by name through a component's Reflect: the address of the field, when its type is T.
template <class T>
class Getter {
public:
    explicit Getter(std::string_view name) : _name(name) {}
    template <class Field>
    void operator()(std::string_view name, Field& field) {
        if constexpr (std::is_same_v<Field, T>)
            if (name == _name)
                Found = &field;
    }
    template <class Field>
    void operator()(std::string_view name, Field& field, const engine::FormerNames&) {
        (*this)(name, field);
    }
    T* Found = nullptr;

private:
    std::string_view _name;
};

template <class T, class Component>
T& FieldOf(Component& component, std::string_view name) {
    Getter<T> getter(name);
    component.Reflect(getter);
    if (getter.Found == nullptr)
        throw std::logic_error("no field " + std::string(name));
    return *getter.Found;
}

/// Every component of type T in the active scene, inactive objects included.
template <class T>
std::vector<T*> All(engine::Engine& engine) {
    std::vector<T*> found;
    for (const auto& root : engine.Scenes().ActiveScene().Roots())
        for (T* c : root->GetComponentsInChildren<T>(true))
            found.push_back(c);
    return found;
}

bool Inside(const engine::BoxCollider& box, Vector3 point) {
    const Vector3 centre = box.GetTransform().TransformPoint(box.Center);
    const Vector3 scale = box.GetTransform().LossyScale();
    const Vector3 half{box.Size.x * std::abs(scale.x) / 2, box.Size.y * std::abs(scale.y) / 2,
                       box.Size.z * std::abs(scale.z) / 2};
    // Waypoints stand on the ground: the box need only cover them in plan.
    return std::abs(point.x - centre.x) <= half.x && std::abs(point.z - centre.z) <= half.z;
}

class ShopContentTest : public ShippedContentTest {
protected:
    std::vector<std::string> Levels() {
        std::vector<std::string> levels;
        for (const std::string& name : GetEngine().Scenes().Manifest())
            if (name.starts_with("Level "))
                levels.push_back(name);
        return levels;
    }
};

TEST_F(ShopContentTest, EveryLevelHoldsWhatTheShopsRulesRelyOn) {
    ASSERT_FALSE(Levels().empty());
    EXPECT_EQ(Levels().front(), "Level 1");
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GetEngine().Scenes().LoadSceneNow(level);
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);

        const auto shops = All<Shop>(GetEngine());
        ASSERT_EQ(shops.size(), 1u);
        Shop& shop = *shops[0];
        const auto& paths = FieldOf<std::vector<Path>>(shop, "Paths");
        EXPECT_GE(paths.size(), 2u);
        EXPECT_LE(paths.size(), 4u);
        EXPECT_GE(shop.ItemsToPick.size(), 3u);
        EXPECT_LT(FieldOf<std::int32_t>(shop, "MinMoneyReward"),
                  FieldOf<std::int32_t>(shop, "MaxMoneyReward"));
        const auto* trigger = shop.GetComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger);

        std::vector<const engine::BoxCollider*> exits;
        for (Destroyer* d : All<Destroyer>(GetEngine()))
            if (const auto* box = d->GetComponent<engine::BoxCollider>(); box != nullptr && box->IsTrigger)
                exits.push_back(box);
        ASSERT_FALSE(exits.empty());
        for (std::size_t p = 0; p < paths.size(); ++p) {
            SCOPED_TRACE("path " + std::to_string(p));
            ASSERT_GE(paths[p].Points.size(), 2u);
            bool backInShop = false;
            for (const auto& point : paths[p].Points) {
                ASSERT_TRUE(point);
                backInShop = backInShop || Inside(*trigger, point->Position());
            }
            EXPECT_TRUE(backInShop);
            const Vector3 last = paths[p].Points.back()->Position();
            EXPECT_TRUE(std::ranges::any_of(exits, [&](const auto* e) { return Inside(*e, last); }));
        }

        const auto managers = All<CrowdManager>(GetEngine());
        ASSERT_EQ(managers.size(), 1u);
        const auto& targets =
            FieldOf<std::vector<engine::Ref<engine::Transform>>>(*managers[0], "CrowdTargets");
        EXPECT_GE(targets.size(), 4u);
        EXPECT_TRUE(std::ranges::all_of(targets, [](const auto& t) { return bool(t); }));

        const auto waves = All<CrowdSpawnerManager>(GetEngine());
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_FALSE(waves[0]->GetGameObject().ActiveSelf()); // the onboarding switches it on
        const auto spawners = All<CrowdSpawner>(GetEngine());
        EXPECT_GE(spawners.size(), 2u);
        std::set<const engine::Transform*> spots;
        for (CrowdSpawner* spawner : spawners) {
            EXPECT_NE(spawner->GetComponentInParent<CrowdSpawnerManager>(true), nullptr);
            spots.insert(FieldOf<engine::Ref<engine::Transform>>(*spawner, "TargetPosition").Get());
        }
        EXPECT_EQ(spots.size(), spawners.size()); // one spawner per parking spot
        EXPECT_FALSE(spots.contains(nullptr));

        const auto onboardings = All<OnBoarding>(GetEngine());
        ASSERT_EQ(onboardings.size(), 1u);
        EXPECT_EQ(&FieldOf<engine::Ref<CrowdSpawnerManager>>(*onboardings[0], "CrowdSpawnerManager")
                       ->GetGameObject(),
                  &waves[0]->GetGameObject());
        const auto& group = FieldOf<engine::Ref<engine::Transform>>(*onboardings[0], "CrowdsTransform");
        ASSERT_TRUE(group);
        EXPECT_GE(group->GetGameObject().GetComponentsInChildren<Crowd>().size(), 6u);
    }
}

TEST_F(ShopContentTest, TheFiveLevelsFollowTheFirstSceneEachLargerAndBetterPaidThanTheOneBefore) {
    const auto& manifest = GetEngine().Scenes().Manifest();
    ASSERT_GE(manifest.size(), 6u);
    EXPECT_EQ(manifest[0], "Boot");
    const std::vector<std::string> expected{"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};
    EXPECT_EQ(Levels(), expected);
    EXPECT_EQ(std::vector<std::string>(manifest.begin() + 1, manifest.begin() + 6), expected);

    int lastMin = 0, lastMax = 0;
    for (std::size_t n = 1; n <= Levels().size(); ++n) {
        const std::string level = "Level " + std::to_string(n);
        SCOPED_TRACE(level);
        GetEngine().Scenes().LoadSceneNow(level);
        EXPECT_EQ(All<CrowdSpawner>(GetEngine()).size(), n + 1); // 2 spawners in Level 1, 6 in Level 5

        Shop& shop = *All<Shop>(GetEngine()).at(0);
        const int min = FieldOf<std::int32_t>(shop, "MinMoneyReward");
        const int max = FieldOf<std::int32_t>(shop, "MaxMoneyReward");
        EXPECT_GT(min, lastMin);
        EXPECT_GT(max, lastMax);
        lastMin = min;
        lastMax = max;
        // The building's walls keep customers to the door: back, two sides and the front either side of it.
        EXPECT_GE(shop.GetGameObject().GetComponentsInChildren<engine::NavMeshObstacle>().size(), 5u);

        const auto& group =
            FieldOf<engine::Ref<engine::Transform>>(*All<OnBoarding>(GetEngine()).at(0), "CrowdsTransform");
        EXPECT_EQ(group->GetGameObject().GetComponentsInChildren<Crowd>().size(), 8u);
    }
}

TEST_F(ShopContentTest, EveryLevelShowsTheMoneyThePanelTheFloatingTextsAndTheHint) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GetEngine().Scenes().LoadSceneNow(level);
        Shop& shop = *All<Shop>(GetEngine()).at(0);

        const auto& money = FieldOf<engine::Ref<engine::Text>>(shop, "MoneyText");
        ASSERT_TRUE(money);
        EXPECT_NE(money->GetComponentInParent<engine::Canvas>(true), nullptr);

        // The panel holds the cars, parking and shop buttons, one each.
        const auto& panel = FieldOf<engine::Ref<GameObject>>(shop, "Buttons");
        ASSERT_TRUE(panel);
        EXPECT_NE(panel->GetComponentInParent<engine::Canvas>(true), nullptr);
        EXPECT_EQ(panel->GetComponentsInChildren<UpgradeCarsButton>(true).size(), 1u);
        EXPECT_EQ(panel->GetComponentsInChildren<UpgradeParkingButton>(true).size(), 1u);
        EXPECT_EQ(panel->GetComponentsInChildren<UpgradeShopButton>(true).size(), 1u);

        // Preset 0 shows the shop's income, preset 1 the upgrades.
        const auto texts = All<InteractivityManager_UI>(GetEngine());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_GE(texts[0]->AnimationPresets.size(), 2u);
        EXPECT_NE(texts[0]->GetComponentInParent<engine::Canvas>(true), nullptr);

        OnBoarding& onboarding = *All<OnBoarding>(GetEngine()).at(0);
        const auto& hint = FieldOf<engine::Ref<engine::Transform>>(onboarding, "Panel");
        ASSERT_TRUE(hint);
        EXPECT_TRUE(FieldOf<engine::Ref<engine::Transform>>(onboarding, "Icon"));
        const auto hintTexts = hint->GetGameObject().GetComponentsInChildren<engine::Text>(true);
        EXPECT_TRUE(std::ranges::any_of(hintTexts, [](const engine::Text* t) {
            return t->GetText() == "Hold and swipe over customers";
        }));
    }
}

// The main camera takes its pose from the level's highest virtual camera, which looks down at the level at
// an angle, along the street's normal towards the shop.
TEST_F(ShopContentTest, EveryLevelIsSeenFromAboveAtAnAngleThroughAVirtualCamera) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GetEngine().Scenes().LoadSceneNow(level);
        StepFrames(1);
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const auto* brain = camera->GetComponent<engine::CameraBrain>();
        ASSERT_NE(brain, nullptr);
        const engine::VirtualCamera* live = brain->ActiveVirtualCamera();
        ASSERT_NE(live, nullptr);
        for (const engine::VirtualCamera* other : All<engine::VirtualCamera>(GetEngine()))
            EXPECT_LE(other->Priority(), live->Priority());
        const Vector3 forward = camera->GetTransform().Forward();
        EXPECT_LT(forward.y, -std::sin(40 * 0.017453292f)); // steeper than 40 degrees
        EXPECT_GT(forward.y, -std::sin(75 * 0.017453292f)); // but not straight down
        EXPECT_GT(forward.z, 0.2f);
        EXPECT_NEAR(forward.x, 0, 1e-4f);
    }
}

// At the phone's size, everything the player watches lies between the money label and the upgrade panel: the
// shop's sign, the tutorial group, the gathering points, the drop points, the lane the cars come up along and
// every parked car, whole, across the screen's width.
TEST_F(ShopContentTest, EveryLevelShowsItsShopCrowdRoadAndParkedCarsBetweenTheMoneyLabelAndThePanel) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        const std::vector<CrowdSpawner*> spawners =
            SpawnersWithoutWaves(level); // a new game: the panel hidden
        for (CrowdSpawner* spawner : spawners)
            spawner->Do();
        StepSeconds(1.8f); // every car parked
        const engine::Camera& camera = engine::Deref(engine::Camera::Main());
        Shop& shop = *All<Shop>(GetEngine()).at(0);
        // Canvas elements lie in screen pixels from the bottom left.
        const float panelTop = FieldOf<engine::Ref<GameObject>>(shop, "Buttons")
                                   ->GetComponent<engine::RectTransform>()
                                   ->WorldRect()
                                   .YMax();
        const float moneyBottom =
            Find("Canvas/MoneyArea/Money").GetComponent<engine::RectTransform>()->WorldRect().YMin();
        const auto expectShown = [&](Vector3 world, const std::string& what) {
            const Vector3 p = camera.WorldToScreenPoint(world);
            EXPECT_TRUE(p.x >= 0 && p.x <= 540 && p.y > panelTop && p.y < moneyBottom)
                << what << " at (" << p.x << ", " << p.y << "), shown between " << panelTop << " and "
                << moneyBottom;
        };
        const auto expectBoxShown = [&](const engine::Transform& box, const std::string& what) {
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f})
                        expectShown(box.TransformPoint({x, y, z}), what);
        };
        expectBoxShown(Find("Shop/Building/Sign frame").GetTransform(), "the shop's sign");
        for (const auto& child : Find("Crowd Manager").Children())
            expectShown(child->GetTransform().Position(), child->Name());
        for (const Crowd* customer : Find("Tutorial customers").GetComponentsInChildren<Crowd>())
            expectShown(customer->GetTransform().Position(), customer->Name());
        const GameObject* lane = nullptr;
        for (const auto& child : Find("Road").Children())
            if (child->Name().starts_with("Stripe") &&
                (lane == nullptr ||
                 std::abs(child->GetTransform().Position().x) < std::abs(lane->GetTransform().Position().x)))
                lane = child.get();
        ASSERT_NE(lane, nullptr);
        expectBoxShown(lane->GetTransform(), "the lane's line");
        for (const CrowdSpawner* bay : spawners) {
            const engine::Transform& at = bay->GetTransform();
            expectShown(engine::Deref(at.Find("Drop")).Position(), bay->Name() + "'s drop point");
            expectBoxShown(engine::Deref(engine::testing::FindBelow(at, "Lane/Car/Visual/Shadow")),
                           bay->Name() + "'s parked car");
        }
    }
}

// The hint's hand keeps pointing at the tutorial group after the hint's panel has shrunk away: it stands
// apart from the panel, with its fingertip (its pivot) among the group's customers on the screen. Past the
// first run the group is gone before the first frame, and the hand goes with it.
TEST_F(ShopContentTest, InEveryLevelTheHintsHandPointsAtTheTutorialGroupForAsLongAsTheGroupIsThere) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GameEnvironment::Data = GameData();
        GetEngine().Scenes().LoadSceneNow(level);
        OnBoarding& onboarding = *All<OnBoarding>(GetEngine()).at(0);
        const engine::Transform& panel = *FieldOf<engine::Ref<engine::Transform>>(onboarding, "Panel");
        const engine::Transform& hand = *FieldOf<engine::Ref<engine::Transform>>(onboarding, "Icon");
        EXPECT_FALSE(hand.IsChildOf(panel));
        StepSeconds(8); // the panel has shrunk away
        EXPECT_NEAR(panel.LocalScale().x, 0, 1e-3f);
        EXPECT_TRUE(hand.GetGameObject().ActiveInHierarchy());
        EXPECT_GE(hand.LocalScale().x, 1);
        EXPECT_NE(hand.GetComponent<engine::Image>(), nullptr);

        const engine::Camera& camera = engine::Deref(engine::Camera::Main());
        const auto customers = Find("Tutorial customers").GetComponentsInChildren<Crowd>();
        ASSERT_EQ(customers.size(), 8u);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const Crowd* customer : customers)
            for (float height : {0.0f, 1.7f}) {
                const Vector3 p =
                    camera.WorldToScreenPoint(customer->GetTransform().Position() + Vector3{0, height, 0});
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                bottom = std::min(bottom, p.y);
                top = std::max(top, p.y);
            }
        const Vector3 fingertip =
            hand.Position(); // canvas elements lie in screen pixels from the bottom left
        EXPECT_TRUE(fingertip.x > left && fingertip.x < right && fingertip.y > bottom && fingertip.y < top)
            << "fingertip at (" << fingertip.x << ", " << fingertip.y << "), the group within x " << left
            << " to " << right << ", y " << bottom << " to " << top;

        GameEnvironment::Data = GameData();
        GameEnvironment::Data.OnBoardingDone = true;
        GetEngine().Scenes().LoadSceneNow(level);
        StepFrames(1);
        const engine::Transform& later =
            *FieldOf<engine::Ref<engine::Transform>>(*All<OnBoarding>(GetEngine()).at(0), "Icon");
        EXPECT_FALSE(later.GetGameObject().ActiveInHierarchy());
    }
}

// Once the shop has reached its last level its button hides (the button's own rule); its slot in the panel
// then shows a finished card, with "MAX" where the price was, rather than a hole.
TEST_F(ShopContentTest, InEveryLevelAHiddenShopButtonLeavesAFinishedCardInItsSlot) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GameEnvironment::Data = GameData();
        GameEnvironment::Data.ShopLevel = 5;
        GameEnvironment::Data.TotalMoney = 5000;
        GameEnvironment::Data.OnBoardingDone = true;
        GetEngine().Scenes().LoadSceneNow(level);
        StepFrames(2);
        UpgradeShopButton& button = *All<UpgradeShopButton>(GetEngine()).at(0);
        ASSERT_FALSE(button.GetGameObject().ActiveInHierarchy());
        const GameObject& panel =
            FieldOf<engine::Ref<GameObject>>(*All<Shop>(GetEngine()).at(0), "Buttons").operator*();
        ASSERT_TRUE(panel.ActiveInHierarchy());
        const engine::Rect slot = button.GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Image* card = nullptr;
        for (const engine::Image* image : panel.GetComponentsInChildren<engine::Image>())
            if (card == nullptr && &image->GetGameObject() != &panel &&
                image->GetComponentInParent<BNUI_BaseIncrementalButton>() == nullptr &&
                image->GetComponent<engine::RectTransform>()->WorldRect().Contains(slot.Center()))
                card = image;
        ASSERT_NE(card, nullptr) << "nothing shows in the shop button's slot";
        const engine::Rect shown = card->GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_NEAR(shown.width, slot.width, 1);
        EXPECT_NEAR(shown.height, slot.height, 1);
        const auto texts = card->GetGameObject().GetComponentsInChildren<engine::Text>();
        EXPECT_TRUE(std::ranges::any_of(texts, [](const engine::Text* t) { return t->GetText() == "MAX"; }));
    }
}

TEST_F(ShopContentTest, TheUpgradeDefinitionsLetTheShopReachLevel5AndKeepTheOtherButtons) {
    GetEngine().Scenes().LoadSceneNow("Level 1");
    auto upgrade = [&](auto* button) {
        EXPECT_NE(button, nullptr);
        return FieldOf<engine::AssetRef<IncrementalUpgradeSO>>(*button, "UpgradeSO").Shared();
    };
    const auto shop = upgrade(All<UpgradeShopButton>(GetEngine()).at(0));
    const auto cars = upgrade(All<UpgradeCarsButton>(GetEngine()).at(0));
    const auto parking = upgrade(All<UpgradeParkingButton>(GetEngine()).at(0));
    EXPECT_EQ(shop->MaxLevel, 5);
    EXPECT_GT(cars->MaxLevel, 5);
    EXPECT_GT(parking->MaxLevel, 5);
    // Prices rise with the level, and the first of each is within the first minute's income.
    for (const auto& u : {shop, cars, parking}) {
        EXPECT_LT(u->CalculateCost(1), u->CalculateCost(2));
        EXPECT_GT(u->CalculateCost(1), 0);
    }
    EXPECT_LE(cars->CalculateCost(1), 150);
    EXPECT_LE(parking->CalculateCost(1), 150);
}

// Each path on the level's navigation mesh: a shopper starting it at the door comes back into the shop's
// trigger and pays, then reaches the exit and goes back to the pool.
TEST_F(ShopContentTest, EveryShopPathLeadsItsShopperBackToPayAndOnToTheExit) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GameEnvironment::Data = GameData();
        GetEngine().Scenes().LoadSceneNow(level);
        StepFrames(2);
        Shop& shop = *All<Shop>(GetEngine()).at(0);
        const auto& paths = FieldOf<std::vector<Path>>(shop, "Paths");
        const Vector3 buy = FieldOf<Vector3>(*All<CrowdManager>(GetEngine()).at(0), "BuyTarget");
        const engine::TemplateRef<Crowd> customer(engine::Content::Current().FindTemplate("Customer"));
        for (std::size_t p = 0; p < paths.size(); ++p) {
            SCOPED_TRACE("path " + std::to_string(p));
            const int money = GameEnvironment::Data.CurrentMoney;
            // At the door, inside the trigger: its first contact is let pass, then it walks this path.
            Crowd& c = engine::Pool::Spawn(customer, buy, engine::Quaternion::Identity());
            c.SetState(CrowdState::Exiting);
            StepFrames(1);
            c.SetState(CrowdState::Shopping);
            c.DoPath(paths[p]);
            bool paid = false;
            for (int frame = 0; frame < 60 * 40 && c.GetGameObject().ActiveSelf(); ++frame) {
                StepFrames(1);
                paid = paid || GameEnvironment::Data.CurrentMoney > money;
            }
            EXPECT_TRUE(paid);
            EXPECT_FALSE(c.GetGameObject().ActiveSelf())
                << "still at " << c.GetTransform().Position().x << ", " << c.GetTransform().Position().z;
        }
    }
}

} // namespace
