/*
 * Drives a Video1 component through its key-started transition on a small stage and checks the
 * scales, active flags, camera priority and logged errors it leaves. The fixture's constructor
 * builds the stage; a test then places the component, usually steps one frame so that the creation
 * tweens run, and calls Press. From there time is counted in frames: 30 for the hide sequence,
 * with the view and the sets handed over in its last frame, then 30 for the show sequence. The
 * tests share the stage pointers, which are usable only while the objects behind them exist.
 */
#include "game/shop/Video1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using engine::CameraBrain;
using engine::Ease;
using engine::GameObject;
using engine::KeyCode;
using engine::LogLevel;
using engine::Ref;
using engine::Vector3;
using engine::VirtualCamera;

namespace {

using ObjectList = std::vector<Ref<GameObject>>;

/// Frames of one 0.5 s sequence, counted from the frame that starts it.
constexpr int SequenceFrames = 30;

Vector3 Uniform(float s) {
    return {s, s, s};
}

Vector3 ScaleOf(const GameObject& object) {
    return object.GetTransform().LocalScale();
}

// Tolerant comparison for scales caught in mid-tween, where the expected value comes from a
// separate ease evaluation. End states such as 0 and 1 are compared exactly through ScaleOf
// instead.
void ExpectUniform(const GameObject& object, float expected, float tolerance = 1e-4f) {
    const Vector3 s = ScaleOf(object);
    EXPECT_NEAR(s.x, expected, tolerance) << object.Name();
    EXPECT_NEAR(s.y, expected, tolerance) << object.Name();
    EXPECT_NEAR(s.z, expected, tolerance) << object.Name();
}

/// A level-like stage: an upgrade panel with two buttons and a money label to hide, a banner with a title
/// and a button and a childless frame to show, an overview camera and a close-up that starts below it.
class Video1Test : public engine::testing::EngineTest {
protected:
    Video1Test() {
        World.LoadScene("Stage", [this] {
            GameObject& main = GameObject::Create("Main Camera");
            Brain = &main.AddComponent<CameraBrain>();
            // The higher priority wins the view: 10 against 0 starts it at the overview, and the
            // 100 a run gives the close-up takes it over.
            Overview = &MakeCamera("Overview", {0, 16, -10}, 10);
            CloseUp = &MakeCamera("Shop close-up", {0, 4, 3}, 0);

            // The start scales differ from those creation sets, 1 for the hide set and 0 for the
            // show set, so a skipped set-up would be noticed: "Buy cars" has to go from 0.4 to 1
            // and "Title" from 1 to 0.
            Panel = &MakeGroup("Upgrade panel", {{"Buy cars", 0.4f}, {"Buy shop", 0.0f}});
            Label = &MakeGroup("Money label", {});
            Banner = &MakeGroup("Banner", {{"Title", 1.0f}, {"Video button", 0.7f}});
            Frame = &MakeGroup("Frame", {});
        });
    }

    /// Places the component on a new object, its fields set before it is created.
    Video1& Place(const ObjectList& hide, const ObjectList& show, VirtualCamera* camera) {
        Holder = &GameObject::Create("Presentation");
        // On an active object the component would be created before its lists and camera are
        // filled in. Activating the object afterwards runs creation inside Place, so callers can
        // check its immediate effects on return.
        Holder->SetActive(false);
        Video1& video = Holder->AddComponent<Video1>();
        SetField(video, "ToHideWithA", hide);
        SetField(video, "ToShowWithA", show);
        SetField(video, "Camera", Ref<VirtualCamera>(camera));
        Holder->SetActive(true);
        return video;
    }
    Video1& PlaceStage() { return Place({Panel, Label}, {Banner, Frame}, CloseUp); }

    // The index follows the order given to MakeGroup: Child(*Panel, 0) is "Buy cars".
    GameObject& Child(GameObject& group, int index) {
        return group.GetTransform().GetChild(index).GetGameObject();
    }
    // A running sequence counts as one, however many children it scales: hiding the panel's two
    // buttons gives an ActiveCount of 1.
    engine::TweenRunner& Runner() { return GetEngine().GetSystem<engine::TweenRunner>(); }

    /// The listed objects themselves keep the scale they were given.
    void ExpectListedScalesUntouched() {
        EXPECT_EQ(ScaleOf(*Panel), Uniform(2));
        EXPECT_EQ(ScaleOf(*Label), Uniform(2));
        EXPECT_EQ(ScaleOf(*Banner), Uniform(2));
        EXPECT_EQ(ScaleOf(*Frame), Uniform(2));
    }
    // Holds from one frame after creation until a press; before that frame the children still have
    // their MakeGroup scales.
    void ExpectBeforeThePress() {
        EXPECT_TRUE(Panel->ActiveSelf());
        EXPECT_TRUE(Label->ActiveSelf());
        EXPECT_FALSE(Banner->ActiveSelf());
        EXPECT_FALSE(Frame->ActiveSelf());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ScaleOf(Child(*Panel, i)), Uniform(1));
            EXPECT_EQ(ScaleOf(Child(*Banner, i)), Uniform(0));
        }
        EXPECT_EQ(CloseUp->Priority(), 0);
        ExpectListedScalesUntouched();
    }
    // The scales are compared exactly, so this holds only once the show sequence has settled at 1,
    // 60 frames after the press on the full stage.
    void ExpectAfterARun() {
        EXPECT_FALSE(Panel->ActiveSelf());
        EXPECT_FALSE(Label->ActiveSelf());
        EXPECT_TRUE(Banner->ActiveSelf());
        EXPECT_TRUE(Frame->ActiveSelf());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ScaleOf(Child(*Panel, i)), Uniform(0));
            EXPECT_EQ(ScaleOf(Child(*Banner, i)), Uniform(1));
        }
        EXPECT_EQ(CloseUp->Priority(), 100);
        EXPECT_EQ(Brain->ActiveVirtualCamera(), CloseUp);
        ExpectListedScalesUntouched();
    }
    // The frame stepped here sees the key go down and starts the hide sequence without advancing
    // it, so a test needs 30 further frames to complete it.
    void Press() {
        World.PressKey(KeyCode::A);
        StepFrames(1);
    }

    // Set by Place, and kept so that a test can destroy the component's object during a run.
    GameObject* Holder = nullptr;
    GameObject *Panel = nullptr, *Label = nullptr, *Banner = nullptr, *Frame = nullptr;
    VirtualCamera *Overview = nullptr, *CloseUp = nullptr;
    CameraBrain* Brain = nullptr;

private:
    struct ChildSpec {
        const char* Name;
        float Scale;
    };
    static GameObject& MakeGroup(const char* name, std::vector<ChildSpec> children) {
        GameObject& group = GameObject::Create(name);
        // 2 is neither 0 nor 1, so a tween applied to a listed object instead of its children
        // would fail ExpectListedScalesUntouched.
        group.GetTransform().SetLocalScale(Uniform(2));
        for (const ChildSpec& child : children)
            GameObject::Create(child.Name, &group.GetTransform())
                .GetTransform()
                .SetLocalScale(Uniform(child.Scale));
        return group;
    }
    static VirtualCamera& MakeCamera(const char* name, Vector3 position, int priority) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        return camera;
    }
};

TEST_F(Video1Test, CreationHidesTheShowSetAtOnceAndSetsTheChildScalesWhenItsTweensFirstRun) {
    PlaceStage();
    EXPECT_FALSE(Banner->ActiveSelf());
    EXPECT_FALSE(Frame->ActiveSelf());
    // Zero-second tweens: nothing is scaled before they run.
    EXPECT_EQ(ScaleOf(Child(*Panel, 0)), Uniform(0.4f));
    EXPECT_EQ(ScaleOf(Child(*Panel, 1)), Uniform(0));
    EXPECT_EQ(ScaleOf(Child(*Banner, 1)), Uniform(0.7f));
    StepFrames(1);
    ExpectBeforeThePress();
    EXPECT_EQ(Brain->ActiveVirtualCamera(), Overview);
    EXPECT_EQ(Runner().ActiveCount(), 0);
    // Without a key press nothing changes.
    StepFrames(120);
    ExpectBeforeThePress();
    EXPECT_EQ(Brain->ActiveVirtualCamera(), Overview);
}

TEST_F(Video1Test, APressShrinksTheHideSetThenHandsOverTheViewAndGrowsTheShowSet) {
    PlaceStage();
    StepFrames(1);
    Press();
    // Ease in-back: the children first swell a little, then shrink together.
    StepFrames(SequenceFrames / 2);
    // The children shrink from 1 to 0, so their scale is 1 minus the eased progress. In-back is
    // still below 0 at half time, which puts the scale above 1.
    const float halfway = 1 - engine::Evaluate(Ease::InBack, 0.5f);
    EXPECT_GT(halfway, 1);
    ExpectUniform(Child(*Panel, 0), halfway);
    ExpectUniform(Child(*Panel, 1), halfway);
    // 15 + 14 = 29 frames, one short of the end, so nothing may have been handed over yet.
    StepFrames(SequenceFrames / 2 - 1);
    EXPECT_EQ(CloseUp->Priority(), 0);
    EXPECT_TRUE(Panel->ActiveSelf());
    EXPECT_FALSE(Banner->ActiveSelf());

    StepFrames(1); // the hide sequence completes
    EXPECT_EQ(CloseUp->Priority(), 100);
    EXPECT_FALSE(Panel->ActiveSelf());
    EXPECT_FALSE(Label->ActiveSelf());
    EXPECT_TRUE(Banner->ActiveSelf());
    EXPECT_TRUE(Frame->ActiveSelf());
    EXPECT_EQ(ScaleOf(Child(*Panel, 0)), Uniform(0));
    EXPECT_EQ(ScaleOf(Child(*Banner, 0)), Uniform(0));

    // The show sequence starts in the frame that completes the hide sequence, so 15 more frames
    // bring it to half time.
    StepFrames(SequenceFrames / 2);
    EXPECT_EQ(Brain->ActiveVirtualCamera(), CloseUp);
    EXPECT_EQ(Brain->GetTransform().Position(), CloseUp->GetTransform().Position());
    // Ease out-back: past full size before settling.
    ExpectUniform(Child(*Banner, 0), engine::Evaluate(Ease::OutBack, 0.5f));
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.5f), 1);
    StepFrames(SequenceFrames / 2);
    ExpectAfterARun();
    EXPECT_EQ(Runner().ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(Video1Test, BothSetsEmptyCompleteAtOnceAndStillHandOverTheView) {
    Place({}, {}, CloseUp);
    StepFrames(1);
    EXPECT_EQ(Brain->ActiveVirtualCamera(), Overview);
    Press();
    EXPECT_EQ(CloseUp->Priority(), 100); // both sequences completed within the key's frame
    EXPECT_EQ(Runner().ActiveCount(), 0);
    StepFrames(1);
    EXPECT_EQ(Brain->ActiveVirtualCamera(), CloseUp);
    EXPECT_TRUE(Panel->ActiveSelf()); // unlisted objects are left alone
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// With no children there is nothing to tween, so both sequences finish inside Press and the result
// is checked without waiting 30 frames.
TEST_F(Video1Test, ListedObjectsWithoutChildrenAreOnlyDeactivatedAndActivated) {
    Place({Label}, {Frame}, CloseUp);
    StepFrames(1);
    EXPECT_TRUE(Label->ActiveSelf());
    EXPECT_FALSE(Frame->ActiveSelf());
    Press();
    EXPECT_FALSE(Label->ActiveSelf());
    EXPECT_TRUE(Frame->ActiveSelf());
    EXPECT_EQ(CloseUp->Priority(), 100);
    ExpectListedScalesUntouched();
}

TEST_F(Video1Test, TwoOverlappingRunsEndInTheSameFinalState) {
    PlaceStage();
    StepFrames(1);
    Press();
    StepFrames(12); // 0.2 s into the first run
    ExpectUniform(Child(*Panel, 0), 1 - engine::Evaluate(Ease::InBack, 12.0f / SequenceFrames), 1e-3f);
    Press();
    // The second run starts 13 frames into the first, so its hide sequence ends while the first
    // run's show sequence is still growing the banner. The wait covers the second run's 60 frames
    // and 2 spare.
    StepFrames(SequenceFrames * 2 + 2);
    ExpectAfterARun();
    EXPECT_EQ(Runner().ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(Video1Test, ARunAfterACompletedOneChangesNothingThatCanBeSeen) {
    PlaceStage();
    StepFrames(1);
    Press();
    StepFrames(SequenceFrames * 2);
    ExpectAfterARun();
    Press();
    // Checks every frame, not just the end, so a flicker during the repeated hide or show sequence
    // would fail; 65 frames outlast the 60 of a run.
    for (int frame = 0; frame < SequenceFrames * 2 + 5; ++frame) {
        SCOPED_TRACE(frame);
        ExpectAfterARun();
        StepFrames(1);
    }
}

TEST_F(Video1Test, OnlyTheFrameTheAKeyGoesDownStartsARun) {
    PlaceStage();
    StepFrames(1);
    World.PressKey(KeyCode::B);
    StepFrames(1);
    EXPECT_EQ(Runner().ActiveCount(), 0);
    GetEngine().GetInput().SetKey(KeyCode::A, true);
    // The key stays down for all 10 frames, fewer than the 30 of a hide sequence, so any extra run
    // started meanwhile would still be counted.
    StepFrames(10);
    EXPECT_EQ(Runner().ActiveCount(), 1); // one hide sequence, not ten
    GetEngine().GetInput().SetKey(KeyCode::A, false);
}

TEST_F(Video1Test, TheRunPlaysOnWhenItsOwnObjectIsDestroyed) {
    PlaceStage();
    StepFrames(1);
    Press();
    StepFrames(5);
    // With 25 frames of hiding left, the hand-over and the whole show sequence happen after the
    // component is gone, so neither may depend on it.
    engine::Object::Destroy(Holder);
    StepFrames(SequenceFrames * 2);
    ExpectAfterARun();
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// Objects destroyed during a run stop the tweens on them; the run never reaches freed memory (ASan).
struct Teardown {
    const char* Name;
    // Counted after Press: 10 falls within the hide sequence, and SequenceFrames + 10 = 40 is 10
    // frames into the show sequence.
    int FramesIntoTheRun;
    bool UnloadScene; // otherwise only the upgrade panel is destroyed
};

class Video1TeardownTest : public Video1Test, public ::testing::WithParamInterface<Teardown> {};

TEST_P(Video1TeardownTest, EndsTheRunQuietly) {
    const Teardown& c = GetParam();
    PlaceStage();
    StepFrames(1);
    Press();
    StepFrames(c.FramesIntoTheRun);
    if (c.UnloadScene) {
        World.LoadScene("Elsewhere", [] {});
    } else {
        // Losing its targets must not count as completing the sequence, or the hand-over would
        // still raise the camera's priority and switch the sets.
        engine::Object::Destroy(Panel);
        StepFrames(1);
        // Its children were the hide sequence's only targets: the sequence and the run end with them.
        EXPECT_EQ(Runner().ActiveCount(), 0);
        EXPECT_EQ(CloseUp->Priority(), 0);
        EXPECT_TRUE(Label->ActiveSelf());
        EXPECT_FALSE(Banner->ActiveSelf());
    }
    // 90 frames outlast a full run of 60, so a leftover tween or completion step would have shown
    // itself by now.
    StepFrames(SequenceFrames * 3);
    EXPECT_EQ(Runner().ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The names become part of the test names, so they must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Video1, Video1TeardownTest,
                         ::testing::Values(Teardown{"SceneUnloadedWhileHiding", 10, true},
                                           Teardown{"SceneUnloadedWhileShowing", SequenceFrames + 10, true},
                                           Teardown{"HideTargetsDestroyedWhileHiding", 10, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Video1Test, AMissingCameraEndsTheRunWithAnErrorNamingTheObjectAndTheField) {
    Place({Panel}, {Banner}, nullptr);
    StepFrames(1);
    Press();
    // The hide sequence does not need the camera and plays to its end, leaving the buttons at 0;
    // the error comes at the hand-over.
    StepFrames(SequenceFrames);
    EXPECT_TRUE(Logs().Contains("Presentation: Camera is missing", LogLevel::Error));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    // The run ended before the sets were switched.
    EXPECT_TRUE(Panel->ActiveSelf());
    EXPECT_FALSE(Banner->ActiveSelf());
    EXPECT_EQ(ScaleOf(Child(*Panel, 0)), Uniform(0));
}

TEST_F(Video1Test, AMissingListEntryIsAnErrorNamingTheObjectTheFieldAndTheIndex) {
    // Creation stops at the missing entry; the key still starts runs, and each stops there too.
    Place({Panel}, {Banner, nullptr}, CloseUp);
    EXPECT_TRUE(Logs().Contains("Presentation: ToShowWithA[1] is missing", LogLevel::Error));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_FALSE(Banner->ActiveSelf());
    StepFrames(1);
    Press();
    // The hand-over raises the priority, hides the panel and activates the banner at index 0
    // before it reaches the null at index 1.
    StepFrames(SequenceFrames);
    EXPECT_EQ(CloseUp->Priority(), 100);
    EXPECT_FALSE(Panel->ActiveSelf());
    EXPECT_TRUE(Banner->ActiveSelf());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1); // the run's failure repeats the first: logged once
    EXPECT_EQ(Runner().ActiveCount(), 0);        // no show sequence was built
}

} // namespace
