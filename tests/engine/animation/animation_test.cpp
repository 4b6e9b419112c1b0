/*
 * Exercises animation clips, the layered player that writes their poses into transforms, and the
 * controller that switches clips by parameters. Fixture tests build a small model, start clips on
 * layers, step whole frames of a sixtieth of a second and compare the transforms with values
 * worked out by hand. The plain AnimationClip tests sample curves directly, with no world behind
 * them. Controller tests set parameters first and then step a frame, since that is when
 * transitions take effect.
 */
#include "tests/support/EngineFixture.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/JsonWriter.h"

#include <limits>
#include <memory>

using namespace engine;
using engine::testing::EngineTest;

namespace {

// Makes a clip with one curve of two keys, at 0 and at its end, so the value at time t is from +
// (to - from) * t / duration. Rotations are given as Euler angles in degrees.
std::shared_ptr<const AnimationClip> MakeClip(const char* name, float duration, bool loop, const char* path,
                                              ClipProperty property, Vector3 from, Vector3 to) {
    auto clip = std::make_shared<AnimationClip>(name, duration, loop);
    clip->AddCurve(path, property, {{0, from}, {duration, to}});
    return clip;
}

// Builds model > Body > Arm with the player on the model. Curve paths are relative to the player's
// object, hence "Body/Arm" and not "model/Body/Arm".
class AnimationTest : public EngineTest {
protected:
    AnimationTest() {
        World.LoadScene("S", [] {});
        GameObject& model = GameObject::Create("model");
        body = &GameObject::Create("Body", &model.GetTransform()).GetTransform();
        arm = &GameObject::Create("Arm", body).GetTransform();
        player = &model.AddComponent<AnimationPlayer>();
        // The clips are chosen for easy sums: the walk puts Body's x at 2 * t, the idle holds its
        // y at 1, and the pick stretches Arm's y from 1 to 2 in half a second and then stays
        // there.
        walk = MakeClip("Walk", 1.0f, true, "Body", ClipProperty::LocalPosition, {0, 0, 0}, {2, 0, 0});
        idle = MakeClip("Idle", 1.0f, true, "Body", ClipProperty::LocalPosition, {0, 1, 0}, {0, 1, 0});
        pick = MakeClip("Pick", 0.5f, false, "Body/Arm", ClipProperty::LocalScale, {1, 1, 1}, {1, 2, 1});
    }
    // Plain pointers to objects that the world owns; they must not be used once a test has
    // destroyed the model.
    AnimationPlayer* player;
    Transform* body;
    Transform* arm;
    std::shared_ptr<const AnimationClip> walk, idle, pick;
};

TEST_F(AnimationTest, TheTwoLayersPlayIndependently) {
    AnimationLayer base = player->Layer(0), action = player->Layer(1);
    base.Play(walk);
    // 15 frames are 0.25 s, so x = 2 * 0.25 = 0.5.
    StepFrames(15); // a quarter of the walk
    EXPECT_NEAR(body->LocalPosition().x, 0.5f, 1e-4f);
    action.Play(pick);
    StepFrames(15); // the walk goes on while the action layer plays its own clip
    EXPECT_NEAR(body->LocalPosition().x, 1.0f, 1e-4f);
    // The pick began 15 frames after the walk and is at 0.25 s of its 0.5 s, half way from 1 to 2.
    EXPECT_NEAR(arm->LocalScale().y, 1.5f, 1e-4f);
    EXPECT_EQ(base.CurrentClip(), walk.get());
    EXPECT_EQ(action.CurrentClip(), pick.get());
    StepFrames(30); // the action clip holds its last pose; the walk has looped
    EXPECT_NEAR(arm->LocalScale().y, 2.0f, 1e-6f);
    EXPECT_NEAR(body->LocalPosition().x, 0.0f, 1e-3f);
    base.Play(idle); // switching the base layer leaves the action layer alone
    StepFrames(1);
    EXPECT_EQ(action.CurrentClip(), pick.get());
    EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-6f);
}

TEST_F(AnimationTest, AskingForThePlayingClipContinuesItAndAnotherClipStartsFromItsStart) {
    AnimationLayer base = player->Layer(0);
    for (int i = 0; i < 24; ++i) {
        base.Play(walk); // as a per-frame update asks
        StepFrames(1);
    }
    // Had each Play restarted the clip, the time would be one frame, 1/60, instead of 24/60.
    EXPECT_NEAR(base.CurrentState()->Time(), 24 / 60.0, 1e-5);
    // With no frame between the two calls, switching away and back is enough to put the walk at 0.
    base.Play(idle);
    base.Play(walk);
    EXPECT_EQ(base.CurrentState()->Time(), 0.0);
}

TEST_F(AnimationTest, EachClipStateHasItsOwnPlaybackSpeed) {
    AnimationLayer base = player->Layer(0);
    // The speed is set before the first Play: a layer's state for a clip can be reached without
    // the clip playing.
    base.State(walk).SetSpeed(1.5f);
    base.Play(walk);
    StepFrames(10);
    EXPECT_NEAR(body->LocalPosition().x, 2 * (10 / 60.0f) * 1.5f, 1e-4f);
    base.Play(idle);
    StepFrames(6);
    EXPECT_NEAR(base.State(idle).Time(), 0.1, 1e-5); // the idle state keeps speed 1
    base.Play(walk);
    StepFrames(10);
    // Playing the walk again resets its time but not its speed: 10 / 60 * 1.5 = 0.25.
    EXPECT_NEAR(base.CurrentState()->Time(), 0.25, 1e-5);  // the walk state kept its speed
    EXPECT_EQ(player->Layer(1).State(walk).Speed(), 1.0f); // states are per layer
}

TEST_F(AnimationTest, AHigherLayerOverridesWhatItsClipAnimates) {
    // Animates the same property of Body as the walk. After three frames the walk alone would give
    // x = 0.1 and y = 0, so the result shows that the higher layer replaces the value and does not
    // add to it.
    auto lift = MakeClip("Lift", 1.0f, true, "Body", ClipProperty::LocalPosition, {0, 5, 0}, {0, 5, 0});
    player->Layer(0).Play(walk);
    player->Layer(1).Play(lift);
    StepFrames(3);
    EXPECT_EQ(body->LocalPosition(), Vector3(0, 5, 0));
}

TEST_F(AnimationTest, DeactivationStopsTheLayers) {
    player->Layer(0).Play(walk);
    player->Layer(1).Play(pick);
    StepFrames(2);
    // Switching back on does not resume the clips: both layers stay empty until something calls
    // Play again.
    player->GetGameObject().SetActive(false);
    player->GetGameObject().SetActive(true);
    EXPECT_EQ(player->Layer(0).CurrentClip(), nullptr);
    EXPECT_EQ(player->Layer(1).CurrentClip(), nullptr);
}

TEST_F(AnimationTest, BadRequestsRaiseAndMissingChildrenWarn) {
    // A player added without arguments has two layers, so 2 is the first index out of range.
    EXPECT_THROW(player->Layer(2), IndexOutOfRangeException);
    EXPECT_THROW(player->Layer(0).Play(nullptr), NullReferenceException);
    // Body has no child called Leg. Play accepts the clip all the same, and the missing target
    // shows up as a warning in the log.
    auto stray = MakeClip("Stray", 1.0f, true, "Body/Leg", ClipProperty::LocalScale, {1, 1, 1}, {2, 2, 2});
    player->Layer(0).Play(stray);
    StepFrames(2);
    EXPECT_TRUE(Logs().Contains("model: clip 'Stray' animates 'Body/Leg'", LogLevel::Warning));

    // The handle is taken while the player is alive; using it after the destruction has to raise.
    AnimationLayer layer = player->Layer(0);
    Object::Destroy(player->GetGameObject());
    EXPECT_THROW(layer.Play(walk), NullReferenceException);
}

TEST(AnimationClip, CurvesInterpolateBetweenKeysAndHoldOutside) {
    // The first key is at 0.5, so time 0 tests the stretch before it, where the first key's value
    // holds; 3.0 does the same past the last key.
    ClipCurve c{"", ClipProperty::LocalPosition, {{0.5f, {0, 0, 0}}, {1.0f, {4, 0, 0}}, {2.0f, {4, 8, 0}}}};
    const std::pair<float, Vector3> cases[] = {
        {0.0f, {0, 0, 0}}, {0.75f, {2, 0, 0}}, {1.0f, {4, 0, 0}}, {1.5f, {4, 4, 0}}, {3.0f, {4, 8, 0}}};
    for (auto [t, expected] : cases)
        EXPECT_EQ(c.Evaluate(t), expected) << "at " << t;

    AnimationClip looping("L", 2, true), once("O", 2, false);
    // Looping wraps: 5.5 less two rounds of 2 leaves 1.5. A clip that does not loop stops at its
    // duration, and -0.5 wraps backwards to 1.5.
    EXPECT_FLOAT_EQ(looping.LocalTime(5.5), 1.5f);
    EXPECT_FLOAT_EQ(once.LocalTime(5.5), 2.0f);
    EXPECT_FLOAT_EQ(looping.LocalTime(-0.5), 1.5f);
}

TEST(AnimationClip, RotationKeysTurnAtAnEvenPaceTheShortestWay) {
    // Single-axis turns (as the customers' clips have) come out as the turn of the angle at that time.
    ClipCurve swing{"",
                    ClipProperty::LocalRotation,
                    {{0.0f, {35, 0, 0}}, {0.3f, {-35, 0, 0}}, {0.6f, {0, 0, 170}}, {1.0f, {0, 0, -170}}}};
    swing.Prepare();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value is compared.
    auto near = [](Quaternion a, Quaternion b) {
        return std::abs(std::abs(Quaternion::Dot(a, b)) - 1) < 1e-6f;
    };
    std::size_t segment = 0;
    // The angle runs evenly from 35 to -35 degrees in 0.3 s, for example 35 - 70 * 0.5 = 0 at 0.15
    // s.
    for (float t = 0; t <= 0.3f; t += 0.01f)
        EXPECT_PRED2(near, swing.EvaluateRotation(t, segment), Quaternion::Euler(35 - 70 * (t / 0.3f), 0, 0))
            << "at " << t;
    // From 170 to -170 about z is 20 degrees through 180, not 340 back through 0.
    EXPECT_PRED2(near, swing.EvaluateRotation(0.8f, segment), Quaternion::Euler(0, 0, 180));
    // On and beyond the keys: the keys' own rotations.
    EXPECT_EQ(swing.EvaluateRotation(0.3f, segment), Quaternion::Euler(-35, 0, 0));
    // The remembered segment comes from a later time here, so this also checks a jump back to
    // before the first key.
    EXPECT_EQ(swing.EvaluateRotation(-1, segment), Quaternion::Euler(35, 0, 0));
    EXPECT_EQ(swing.EvaluateRotation(2, segment), Quaternion::Euler(0, 0, -170));
}

// A time that is not a number (a state played at an infinite speed) samples the first key, whatever key
// pair the last sample remembered.
TEST(AnimationClip, ATimeThatIsNotANumberGivesTheFirstKey) {
    const ClipCurve move{"", ClipProperty::LocalPosition, {{0.5f, {1, 0, 0}}, {1.0f, {4, 0, 0}}}};
    const ClipCurve turn{"", ClipProperty::LocalRotation, {{0.0f, {35, 0, 0}}, {1.0f, {-35, 0, 0}}}};
    turn.Prepare();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Two keys form one pair, number 0; 1 and 7 are remembered values beyond it that must not lead
    // to a read outside the keys.
    for (std::size_t remembered : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
        // A copy, since the call may write the pair it found back through the reference.
        std::size_t segment = remembered;
        EXPECT_EQ(move.Evaluate(nan, segment), Vector3(1, 0, 0)) << "after pair " << remembered;
        segment = remembered;
        EXPECT_EQ(turn.EvaluateRotation(nan, segment), Quaternion::Euler(35, 0, 0))
            << "after pair " << remembered;
    }
}

TEST_F(AnimationTest, AStatePlayedAtAnInfiniteSpeedHoldsItsClipsFirstKey) {
    AnimationLayer base = player->Layer(0);
    base.Play(walk);
    StepFrames(10);
    base.State(walk).SetSpeed(std::numeric_limits<float>::infinity());
    StepFrames(3);
    // After ten frames x was about 0.33, so a layer that merely stopped writing would not give 0.
    EXPECT_EQ(body->LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(AnimationTest, ALoopingClipKeepsItsPlaceOverALongRun) {
    AnimationLayer base = player->Layer(0);
    base.Play(walk);
    base.State(walk).SetSpeed(1.37f);
    // 20000 / 60 * 1.37 is about 456.7 s, more than 456 rounds. At that size neighbouring float
    // values lie about 0.00003 apart, coarser than the 0.00001 allowed below, so a position
    // derived from a float running time would fail.
    StepFrames(20000);
    const double expected = std::fmod(base.CurrentState()->Time(), 1.0);
    EXPECT_NEAR(base.CurrentState()->LocalTime(), expected, 1e-5);
    EXPECT_NEAR(body->LocalPosition().x, 2 * expected, 1e-4);
}

TEST(AnimationClip, ARememberedKeyPairGivesTheSameValuesAsAFreshLookUp) {
    // Two keys at one time (a jump) among others; times going on, wrapping round, going back, on the keys.
    ClipCurve c{
        "",
        ClipProperty::LocalPosition,
        {{0.0f, {0, 0, 0}}, {0.3f, {3, 0, 0}}, {0.3f, {-3, 0, 0}}, {0.45f, {0, 1, 0}}, {0.6f, {0, 0, 5}}}};
    const float times[] = {0.0f, 0.01f, 0.2f, 0.3f,  0.31f, 0.44f, 0.45f, 0.59f, 0.6f, 0.05f,
                           0.7f, 0.29f, 0.3f, 0.46f, 0.1f,  -1.0f, 0.35f, 0.15f, 0.5f, 0.3f};
    std::size_t segment = 0;
    // The same segment variable goes through the whole list, so each look-up starts from the pair
    // the previous time left behind; the call without it is the reference.
    for (float t : times)
        EXPECT_EQ(c.Evaluate(t, segment), c.Evaluate(t)) << "at " << t;
    std::size_t stale = 99; // a pair from a longer curve is looked up again
    EXPECT_EQ(c.Evaluate(0.5f, stale), c.Evaluate(0.5f));
    // The pair is numbered by its first key: 0.5 lies between key 3 (0.45) and key 4 (0.6), and
    // the call writes that 3 back in place of the stale number.
    EXPECT_EQ(stale, 3u);
}

TEST_F(AnimationTest, AHeldRotationIsWrittenAgainOnceSomethingElseTurnedTheTransform) {
    auto lift =
        MakeClip("Lift", 0.5f, false, "Body/Arm", ClipProperty::LocalRotation, {0, 0, 0}, {-80, 0, 0});
    AnimationLayer base = player->Layer(0), action = player->Layer(1);
    base.Play(lift);
    // 40 frames are about 0.67 s, past the clip's 0.5 s.
    StepFrames(40); // held at its end
    const Quaternion held = Quaternion::Euler(-80, 0, 0);
    EXPECT_EQ(arm->LocalRotation(), held);
    // The clip's own value no longer changes here, so a player that skipped writing because its
    // pose is unchanged would leave this turn in place.
    arm->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    StepFrames(1);
    EXPECT_EQ(arm->LocalRotation(), held);
    // A higher layer's rotation of the same arm wins every frame, and once it stops the held one is back.
    auto wave = MakeClip("Wave", 1.0f, true, "Body/Arm", ClipProperty::LocalRotation, {0, 0, 40}, {0, 0, 40});
    action.Play(wave);
    StepFrames(2);
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 40));
    // The lift was never stopped on the base layer, so its pose returns without another Play.
    action.Stop();
    StepFrames(1);
    EXPECT_EQ(arm->LocalRotation(), held);
}

// The poses are written through the transforms' addresses: a destroyed one is written no more, whether it
// is still held (its storage kept) or freed at the end of the frame, while the rest of the clip plays on.
TEST_F(AnimationTest, ATransformDestroyedWhileItsClipPlaysIsNoLongerWritten) {
    // Kept non-const, unlike the fixture's clips, because its curve list is edited between the two
    // rounds.
    auto both = std::make_shared<AnimationClip>("Both", 1.0f, true);
    both->AddCurve("Body", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {2, 0, 0}}});
    both->AddCurve("Body/Arm", ClipProperty::LocalScale, {{0, {1, 1, 1}}, {1, {1, 3, 1}}});
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "freed");
        Transform* hand = &GameObject::Create("Hand", arm).GetTransform();
        // Drops the Hand curve added by the previous round, so that each round has exactly one; in
        // the first round it changes nothing.
        both->Curves.resize(2);
        both->AddCurve("Body/Arm/Hand", ClipProperty::LocalScale, {{0, {1, 1, 1}}, {1, {5, 5, 5}}});
        AnimationLayer base = player->Layer(0);
        // Play on a clip that is already playing just continues it, so without this the second
        // round would not start afresh with its new Hand.
        base.Stop();
        base.Play(both);
        StepFrames(6);
        // In the held round this reference keeps the destroyed object's storage, so its scale can
        // still be read and compared. In the freed round nothing keeps it, and hand must not be
        // read after the frames that follow.
        std::shared_ptr<Object> keep;
        if (held)
            keep = hand->GetGameObject().shared_from_this();
        const Vector3 before = hand->LocalScale();
        const float x = body->LocalPosition().x;
        Object::Destroy(hand->GetGameObject());
        StepFrames(6);
        if (held) {
            EXPECT_EQ(hand->LocalScale(), before);
        }
        // Six frames put x at 0.2 and twelve at 0.4; the clip does not wrap in between, so a
        // larger x proves that it plays on.
        EXPECT_GT(body->LocalPosition().x, x);
        EXPECT_GT(arm->LocalScale().y, 1.0f);
    }
}

// Layers added or dropped while the player plays: each layer keeps its clip, a dropped one's clip stops.
TEST_F(AnimationTest, LayersAddedOrDroppedWhilePlayingKeepTheirClips) {
    // A second player with one layer, which plays the same lift clip. Its progress must not be
    // disturbed when the first player's layers change.
    auto other = &GameObject::Create("other").AddComponent<AnimationPlayer>(1);
    GameObject::Create("Body", &other->GetTransform());
    auto lift = MakeClip("Lift", 1.0f, true, "Body", ClipProperty::LocalScale, {1, 1, 1}, {1, 3, 1});
    player->Layer(0).Play(walk);
    player->Layer(1).Play(pick);
    other->Layer(0).Play(lift);
    StepFrames(15);
    // Growing from two layers to three happens in mid-clip; the walk and the pick must go on from
    // 0.25 s, not start again.
    player->SetLayerCount(3);
    player->Layer(2).Play(lift);
    StepFrames(15);
    EXPECT_NEAR(body->LocalPosition().x, 1.0f, 1e-4f); // the walk, half way
    EXPECT_NEAR(body->LocalScale().y, 1.5f, 1e-4f);    // the lift, started a quarter later
    EXPECT_NEAR(arm->LocalScale().y, 2.0f, 1e-4f);     // the pick, at its end
    EXPECT_NEAR(other->GetTransform().Find("Body")->LocalScale().y, 2.0f, 1e-4f);
    // Drops layers 1 and 2, and with them the pick and the lift.
    player->SetLayerCount(1);
    EXPECT_EQ(player->LayerCount(), 1);
    StepFrames(15);
    EXPECT_NEAR(body->LocalPosition().x, 1.5f, 1e-4f);
    // Dropping a layer does not restore what it animated: the scale stays at the last written 1.5
    // and does not go back to 1.
    EXPECT_NEAR(body->LocalScale().y, 1.5f, 1e-4f); // the lift stopped with its layer
    EXPECT_NEAR(other->GetTransform().Find("Body")->LocalScale().y, 2.5f, 1e-4f);
}

TEST(AnimationClip, ValidateNamesTheClipAndTheCurve) {
    AnimationClip clip("Walk", 1, true);
    // AddCurve takes the keys as given, 0.5 before 0.2; the order is checked in Validate.
    clip.AddCurve("Body/ArmL", ClipProperty::LocalRotation, {{0.5f, {}}, {0.2f, {}}});
    // Caught by hand because the message is compared too: it must give the clip, the curve's
    // index, its path and its property.
    try {
        clip.Validate();
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Clip 'Walk', curve 0 ('Body/ArmL' LocalRotation): keys out of time order");
    }
    EXPECT_THROW(AnimationClip("Bad", -1, false).Validate(), ArgumentException);
}

TEST(AnimationClip, ReadsFromContentJsonWithNamedProperties) {
    const char* text = R"({"Name": "Walk", "Duration": 0.5, "Loop": true, "Curves": [
        {"Path": "Body/ArmL", "Property": "LocalRotation",
         "Keys": [{"Time": 0, "Value": {"x": 0, "y": 0, "z": 0}}, {"Time": 0.5, "Value": {"x": 30, "y": 0, "z": 0}}]}]})";
    auto clip = FromJson<AnimationClip>(text);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->Name, "Walk");
    EXPECT_TRUE(clip->Loop);
    ASSERT_EQ(clip->Curves.size(), 1u);
    EXPECT_EQ(clip->Curves[0].Property, ClipProperty::LocalRotation);
    // Evaluate on a rotation curve returns the interpolated angles, not a quaternion: half way
    // through 0.5 s, x is 15 of 30 degrees.
    EXPECT_EQ(clip->Curves[0].Evaluate(0.25f), Vector3(15, 0, 0));
    // Writes the clip to JSON and reads it back, which checks that the writer's form is one the
    // reader accepts.
    EXPECT_EQ(FromJson<AnimationClip>(ToJson(*clip, false))->Curves[0].Keys[1].Value, Vector3(30, 0, 0));
}

// Adds a controller to the object that already carries the player, with one parameter of each of
// two kinds: a trigger and a boolean.
class ControllerTest : public AnimationTest {
protected:
    ControllerTest() {
        controller = &player->GetGameObject().AddComponent<AnimationController>();
        controller->AddParameter("Pick", AnimatorParameterType::Trigger);
        controller->AddParameter("Walking", AnimatorParameterType::Bool);
    }
    AnimationController* controller;
};

TEST_F(ControllerTest, ParametersAreSetAndReadBack) {
    EXPECT_FALSE(controller->GetBool("Pick"));
    controller->SetTrigger("Pick");
    EXPECT_TRUE(controller->GetBool("Pick")); // a set trigger reads as true until used
    controller->ResetTrigger("Pick");
    EXPECT_FALSE(controller->GetBool("Pick"));
    controller->SetBool("Walking", true);
    EXPECT_TRUE(controller->GetBool("Walking"));
    controller->SetBool("Walking", false);
    EXPECT_FALSE(controller->GetBool("Walking"));
    // Reading a trigger through GetBool is allowed and logs no warning, whereas setting it with
    // SetBool does, as the next test shows.
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

TEST_F(ControllerTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    controller->SetTrigger("Jump");
    // An unknown parameter reads as false and does not raise.
    EXPECT_FALSE(controller->GetBool("Jump"));
    // Each setter is used on the other's kind of parameter; the value must stay false and the log
    // must name the mismatch.
    controller->SetTrigger("Walking");
    controller->SetBool("Pick", true);
    EXPECT_FALSE(controller->GetBool("Walking"));
    EXPECT_FALSE(controller->GetBool("Pick"));
    EXPECT_TRUE(Logs().Contains("model: animation parameter 'Jump' does not exist", LogLevel::Warning));
    EXPECT_TRUE(Logs().Contains("'Walking' is not a trigger", LogLevel::Warning));
    EXPECT_TRUE(Logs().Contains("'Pick' is not a boolean", LogLevel::Warning));
}

TEST_F(ControllerTest, ParametersDriveTransitionsAndTransitionsUseTheirTriggers) {
    // The fields are the clip to leave (null here for a layer playing nothing), the clip to start,
    // the parameter, the value it must have, and the layer.
    controller->AddTransition({nullptr, walk, "Walking", true, 0});
    controller->AddTransition({walk, idle, "Walking", false, 0});
    controller->AddTransition({nullptr, pick, "Pick", true, 1});
    // Walking is still false and Pick unset, so a frame must not start anything.
    StepFrames(1);
    EXPECT_EQ(player->Layer(0).CurrentClip(), nullptr);
    controller->SetBool("Walking", true);
    StepFrames(1);
    EXPECT_EQ(player->Layer(0).CurrentClip(), walk.get());
    // Both changes are made before one step, so each layer has to take its own transition in the
    // same frame.
    controller->SetBool("Walking", false);
    controller->SetTrigger("Pick");
    StepFrames(1);
    EXPECT_EQ(player->Layer(0).CurrentClip(), idle.get());
    EXPECT_EQ(player->Layer(1).CurrentClip(), pick.get());
    // Taking the transition uses the trigger up, so it reads false again without a call to
    // ResetTrigger.
    EXPECT_FALSE(controller->GetBool("Pick"));
}

} // namespace
