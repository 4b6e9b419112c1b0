// The first-run onboarding: the tutorial group counts down at the exit, and the waves start once a member
// leaves with five or fewer behind, or before the first frame when the onboarding is already done.
#include "tests/game/crowd/SpawnerScene.h"

#include "engine/physics/BoxCollider.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/crowd/Destroyer.h"
#include "game/shop/OnBoarding.h"

#include <cmath>
#include <set>

using namespace crowdtest;
using engine::GameObject;
using engine::Ref;

namespace {

// At ground level; the exit trigger is centred one unit higher, so its 2-unit height reaches down
// to the customers placed here.
constexpr Vector3 ExitPoint{0, 0, 15};

class OnBoardingTest : public CrowdTest {
protected:
    // The event is static and outlives each test, so it is emptied before and after, and no
    // listener carries over from one test to another.
    OnBoardingTest() { Destroyer::OnCrowdDestroyed.Clear(); }
    ~OnBoardingTest() override {
        Destroyer::OnCrowdDestroyed.Clear();
        CrowdManager::_crowdsSpawned.clear();
    }

    /// The level: the exit, the wave manager's object (inactive) with one parking spot, the tutorial group
    /// of `active` customers and `inactive` switched-off ones, the hint, and the onboarding.
    void Scene(int active, int inactive = 0) {
        Level([=, this] {
            MakeExit(ExitPoint + Vector3{0, 1, 0}, {2, 2, 2});

            Waves = &GameObject::Create("Waves");
            // Switched off before the spot and the manager are added, so no wave can start until
            // the onboarding activates this object. WavesOn reads this same flag.
            Waves->SetActive(false);
            Car = MakeSpot(CustomerTemplate(), {8, 0, 0}, &Waves->GetTransform());
            CrowdSpawnerManager& manager = Waves->AddComponent<CrowdSpawnerManager>();

            Group = &GameObject::Create("Tutorial customers");
            // Rows of four: i = 5 gives x = 5 % 4 - 2 = -1 and z = 5 / 4 = 1 by integer division.
            // The inactive customers come last, so in Scene(6, 1) the switched-off one is
            // Members[6].
            for (int i = 0; i < active + inactive; ++i) {
                Crowd& c = engine::Instantiate(CustomerTemplate(), Vector3{float(i % 4) - 2, 0, float(i / 4)},
                                               engine::Quaternion::Identity(), &Group->GetTransform());
                if (i >= active)
                    c.GetGameObject().SetActive(false);
                Members.push_back(&c);
            }

            GameObject& panel = GameObject::Create("Hint");
            GameObject& icon = GameObject::Create("Hand", &panel.GetTransform());
            Panel = &panel.GetTransform();
            Icon = &icon.GetTransform();

            // Made last, because its fields refer to the waves, the group and the hint built
            // above.
            GameObject& object = GameObject::Create("OnBoarding");
            Component = &object.AddComponent<OnBoarding>();
            SetField(*Component, "CrowdSpawnerManager", Ref<CrowdSpawnerManager>(manager));
            SetField(*Component, "CrowdsTransform", Ref<engine::Transform>(Group->GetTransform()));
            SetField(*Component, "Panel", Ref<engine::Transform>(Panel));
            SetField(*Component, "Icon", Ref<engine::Transform>(Icon));
        });
    }

    /// Sends `c` into the exit; it is announced and leaves within the next physics step.
    void Leave(Crowd& c) {
        c.GetTransform().SetPosition(ExitPoint);
        StepFrames(1);
    }
    bool WavesOn() const { return Waves->ActiveSelf(); }

    GameObject* Waves = nullptr;
    GameObject* Group = nullptr;
    Spot Car;
    // Non-owning pointers in creation order. Scene only appends, so a test that builds several
    // scenes must clear the list first, or its indexes would reach customers of an earlier scene.
    std::vector<Crowd*> Members;
    engine::Transform* Panel = nullptr;
    engine::Transform* Icon = nullptr;
    OnBoarding* Component = nullptr;
};

TEST_F(OnBoardingTest, TheDepartureThatLeavesFiveOrFewerEndsIt) {
    struct Case {
        int Group;
        int EndingDeparture;
    };
    // The ending departure is the group size minus 5, but at least 1: 8 - 3 = 5 and 7 - 2 = 5.
    // Groups of 5 and 1 are small enough already, yet it still takes a departure to end the
    // onboarding.
    for (const Case c : {Case{1, 1}, Case{5, 1}, Case{6, 1}, Case{7, 2}, Case{8, 3}}) {
        SCOPED_TRACE("group of " + std::to_string(c.Group));
        GameEnvironment::Data = GameData();
        Members.clear();
        Scene(c.Group);
        StepFrames(2);
        for (int departure = 1; departure <= c.Group; ++departure) {
            SCOPED_TRACE("departure " + std::to_string(departure));
            // Before the ending departure all three checks expect the opposite state, so ending
            // too early fails as surely as ending too late.
            const bool ends = departure >= c.EndingDeparture;
            Leave(*Members[static_cast<std::size_t>(departure - 1)]);
            EXPECT_EQ(GameEnvironment::Data.OnBoardingDone, ends);
            EXPECT_EQ(WavesOn(), ends);
            EXPECT_EQ(Component->Enabled(), !ends);
            if (departure == c.EndingDeparture)
                break;
        }
        // The rest of the group stays and plays on like any customers.
        for (std::size_t i = static_cast<std::size_t>(c.EndingDeparture); i < Members.size(); ++i)
            EXPECT_TRUE(Members[i]->GetGameObject().ActiveSelf());
    }
}

TEST_F(OnBoardingTest, OnceEndedTheWavesRunAndLaterDeparturesChangeNothing) {
    Scene(6);
    StepFrames(2);
    Leave(*Members[0]);
    ASSERT_TRUE(WavesOn());
    StepFrames(2);
    EXPECT_FALSE(Car.Spawner->Available()); // the first car is on its way
    // Reset by hand so that a second ending would show; left at true, it would look the same
    // whether or not the onboarding still listened.
    GameEnvironment::Data.OnBoardingDone = false;
    Leave(*Members[1]);
    EXPECT_FALSE(GameEnvironment::Data.OnBoardingDone); // no longer listening
}

TEST_F(OnBoardingTest, ACustomerBroughtByACarNeverCounts) {
    Scene(6);
    StepFrames(2);
    Crowd& fromCar = Spawn({4, 0, 4});
    Leave(fromCar);
    // Proves the customer really went through the exit, so the unchanged flags below are not due
    // to a missed contact.
    EXPECT_FALSE(fromCar.GetGameObject().ActiveSelf());
    EXPECT_FALSE(GameEnvironment::Data.OnBoardingDone);
    EXPECT_FALSE(WavesOn());
    Leave(*Members[3]); // the group still needs its own departure
    EXPECT_TRUE(WavesOn());
}

TEST_F(OnBoardingTest, ACustomerInactiveAtCreationIsNotPartOfTheGroupEvenOnceActivated) {
    Scene(6, 1);
    StepFrames(2);
    Crowd& late = *Members[6];
    late.GetGameObject().SetActive(true);
    // Had this departure been counted against the six, five would remain and the waves would be on
    // at the next line.
    Leave(late);
    EXPECT_FALSE(WavesOn()); // not counted: the group is still six
    Leave(*Members[0]);
    EXPECT_TRUE(WavesOn());
}

TEST_F(OnBoardingTest, WithNoActiveCustomerInTheGroupNothingEndsIt) {
    // Zero members is below the limit of five, but with nobody in the group to leave, neither time
    // nor an outsider's departure ends the onboarding.
    Scene(0, 2);
    StepSeconds(3);
    EXPECT_FALSE(WavesOn());
    Crowd& c = Spawn({4, 0, 4});
    Leave(c);
    EXPECT_FALSE(WavesOn());
    EXPECT_FALSE(GameEnvironment::Data.OnBoardingDone);
}

TEST_F(OnBoardingTest, WhenAlreadyDoneTheGroupGoesAndTheWavesRunBeforeTheFirstFrame) {
    // Set before the scene is built, since the onboarding acts on it in the first step. Building
    // alone leaves the waves off, as the check after Scene shows.
    GameEnvironment::Data.OnBoardingDone = true;
    Scene(8);
    EXPECT_FALSE(WavesOn());
    StepFrames(1);
    EXPECT_FALSE(Group->ActiveSelf());
    EXPECT_TRUE(WavesOn());
    EXPECT_FALSE(Component->Enabled());
    StepFrames(1);
    EXPECT_FALSE(Car.Spawner->Available());
    // The hint plays all the same.
    StepSeconds(0.5f);
    EXPECT_GT(Icon->LocalScale().x, 1.05f);
    // Together with the steps above this passes 7.5 s, when the panel has finished shrinking.
    StepSeconds(7.1f);
    EXPECT_EQ(Panel->LocalScale(), Vector3::Zero());
}

TEST_F(OnBoardingTest, TheIconPulsesForEverAndThePanelShrinksAwayBetweenSevenAndSevenAndAHalfSeconds) {
    Scene(8);
    StepFrames(1);
    float largest = 0;
    // Starts above the pulse's peak of 1.2, so the first sample taken replaces it.
    float smallestAfterFirstPeak = 2;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        StepFrames(1);
        const float s = Icon->LocalScale().x;
        EXPECT_EQ(Icon->LocalScale(), (Vector3{s, s, s}));
        largest = std::max(largest, s);
        // Skips the first 90 frames, about 1.5 s, so that the icon's starting scale of 1 is not
        // mistaken for its return to 1.
        if (frame > 90)
            smallestAfterFirstPeak = std::min(smallestAfterFirstPeak, s);
    }
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    EXPECT_NEAR(smallestAfterFirstPeak, 1.0f, 0.01f); // yoyo: back down, not restarted from 1
    StepSeconds(0.9f);                                // 6.9 s after the start
    EXPECT_EQ(Panel->LocalScale(), Vector3::One());
    // The shrink runs from 7 to 7.5 s. The samples fall at about 7.2 s (40% through, still
    // swollen), 7.35 s (70%, below full size) and 7.6 s (finished).
    StepSeconds(0.3f);
    EXPECT_GT(Panel->LocalScale().x, 1.0f); // in-back: it swells a little before it goes
    StepSeconds(0.15f);
    EXPECT_LT(Panel->LocalScale().x, 1.0f);
    StepSeconds(0.25f);
    EXPECT_EQ(Panel->LocalScale(), Vector3::Zero());
    StepSeconds(3);
    EXPECT_EQ(Panel->LocalScale(), Vector3::Zero());
    // The icon is a child of the panel but keeps its own local scale, so it still pulses under a
    // parent of scale zero. The margin allows for rounding at the bottom of the pulse.
    EXPECT_GT(Icon->LocalScale().x, 1.0f - 1e-3f);
}

TEST_F(OnBoardingTest, EachTutorialCustomerFacesAWholeNumberOfDegreesChosenAtRandom) {
    Scene(8);
    std::set<int> headings;
    for (Crowd* c : Members) {
        const engine::Quaternion q = c->GetTransform().Rotation();
        // With x and z at zero the turn is about the vertical axis alone, which the angle formula
        // below depends on.
        EXPECT_NEAR(q.x, 0, 1e-6f);
        EXPECT_NEAR(q.z, 0, 1e-6f);
        // For a turn about y, q.y is the sine and q.w the cosine of half the angle. With both at
        // 0.7071, atan2 gives 0.7854, doubled 1.5708, which is 90 degrees.
        float degrees = 2 * std::atan2(q.y, q.w) * 57.29578f;
        if (degrees < 0)
            degrees += 360;
        EXPECT_NEAR(degrees, std::round(degrees), 2e-3f);
        // The remainder makes a heading that rounds to 360 count as 0, so one direction is not
        // stored twice.
        headings.insert(static_cast<int>(std::round(degrees)) % 360);
    }
    // Eight random headings may repeat, so the test asks for at least five different ones, not
    // eight.
    EXPECT_GT(headings.size(), 4u);
}

} // namespace
