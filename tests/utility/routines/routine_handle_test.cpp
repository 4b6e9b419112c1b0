/*
 * Checks RoutineHandle, which runs a routine on an owner component, reports when it is done and
 * can itself be waited on by another routine. Runner provides the routines and writes each step to
 * Trace, so the tests compare whole sequences of strings to prove order and timing. RunRoutine
 * executes the first step before it returns, and later steps follow one per StepFrames. Completion
 * is reached only if the wrapping coroutine runs to its end; stopping it or deactivating the owner
 * leaves the handle unfinished for good.
 */
#include "utility/MComponentExtensions.h"
#include "utility/MObjectExtensions.h"
#include "utility/RoutineHandle.h"

#include "engine/core/Exceptions.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using engine::Routine;

namespace {

// Runs routines and records what they and the handle's listeners saw.
class Runner : public Component {
public:
    // Set by the tests from RunRoutine so that OnDone can ask the handle about its state during
    // the callback.
    std::shared_ptr<RoutineHandle> Handle;
    // One entry per call of OnDone, so the size counts the calls and the content tells what IsDone
    // returned in each.
    std::vector<bool> CompletedSawDone;
    std::vector<std::string> Trace;

    void OnDone() { CompletedSawDone.push_back(Handle && Handle->IsDone()); }

    /// Steps `frames` times, one frame apart, tracing each step under `name`.
    Routine Frames(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            Trace.push_back(name + std::to_string(i));
            co_yield nullptr;
        }
        Trace.push_back(name + " end");
    }
    /// Waits on `handle`, tracing before and after.
    Routine WaitOn(std::shared_ptr<RoutineHandle> handle) {
        Trace.push_back("wait");
        // The routine stays here until the handle is done; a handle already done lets it go on in
        // the same step.
        co_yield handle;
        Trace.push_back("resumed");
    }
};

// A component type that the test object does not start with.
class Other : public Component {};

class RoutineHandleTest : public engine::testing::EngineTest {
protected:
    Runner* R = nullptr;
    GameObject* Object = nullptr;

    void SetUp() override {
        World.LoadScene("Routines", [this] {
            Object = &GameObject::Create("Runner");
            R = &Object->AddComponent<Runner>();
        });
    }
    // Returns a copy, so a comparison is not affected by steps that run later.
    std::vector<std::string> Trace() const { return R->Trace; }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(RoutineHandleTest, BecomesDoneWhenTheRoutineEndsAndRaisesOnCompletedOnce) {
    R->Handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 2));
    // Subscribing after the start is early enough here because the routine still has two frames to
    // go.
    R->Handle->OnCompleted().Subscribe(R, &Runner::OnDone);
    EXPECT_EQ(Trace(), Strings{"a0"}) << "the first step runs at once";
    EXPECT_FALSE(R->Handle->IsDone());
    // True means still running, which is what keeps a routine that yields the handle waiting.
    EXPECT_TRUE(R->Handle->MoveNext());

    StepFrames(1);
    EXPECT_FALSE(R->Handle->IsDone());
    StepFrames(1);
    EXPECT_EQ(Trace(), (Strings{"a0", "a1", "a end"}));
    EXPECT_TRUE(R->Handle->IsDone());
    EXPECT_FALSE(R->Handle->MoveNext());
    // The handle is marked done before it calls its listeners.
    EXPECT_EQ(R->CompletedSawDone, std::vector<bool>{true}) << "listeners read IsDone as true";

    StepFrames(5);
    EXPECT_EQ(R->CompletedSawDone.size(), 1u);
    EXPECT_EQ(R->Handle->OnCompleted().Count(), 1) << "listeners stay attached";
}

TEST_F(RoutineHandleTest, ListenerAttachedAfterTheEndIsNeverCalled) {
    R->Handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 0));
    EXPECT_TRUE(R->Handle->IsDone()) << "a routine that ends in its first step is done at once";
    // Completion was already raised inside RunRoutine, and the event is not repeated for late
    // listeners. Callers must check IsDone first.
    R->Handle->OnCompleted().Subscribe(R, &Runner::OnDone);
    StepFrames(3);
    EXPECT_TRUE(R->CompletedSawDone.empty());
}

TEST_F(RoutineHandleTest, AnotherRoutineWaitsUntilTheHandleIsDone) {
    auto handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 3));
    R->StartCoroutine(R->WaitOn(handle));
    EXPECT_EQ(Trace(), (Strings{"a0", "wait"}));
    StepFrames(2);
    EXPECT_EQ(Trace(), (Strings{"a0", "wait", "a1", "a2"}));
    // The third step writes "a end"; the extra frame leaves room for the waiter to notice it.
    StepFrames(2);
    EXPECT_EQ(Trace(), (Strings{"a0", "wait", "a1", "a2", "a end", "resumed"}));
}

TEST_F(RoutineHandleTest, WaitingOnAFinishedHandleEndsAtOnce) {
    auto handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 0));
    R->StartCoroutine(R->WaitOn(handle));
    EXPECT_EQ(Trace(), (Strings{"a end", "wait", "resumed"}));
}

TEST_F(RoutineHandleTest, StoppedWrapperNeverCompletes) {
    R->Handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 2));
    R->Handle->OnCompleted().Subscribe(R, &Runner::OnDone);
    auto waiter = R->StartCoroutine(R->WaitOn(R->Handle));
    // The yielded value is kept in a local because get_if returns a pointer into it. It holds the
    // coroutine that drives the handle.
    const engine::YieldValue current = R->Handle->Current();
    const auto* wrapper = std::get_if<engine::Coroutine>(&current);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->IsRunning());
    // Stopping the driver cuts off the code that would mark the handle done, so neither the flag
    // nor the event follows.
    R->StopCoroutine(*wrapper);
    StepFrames(10);
    EXPECT_FALSE(R->Handle->IsDone());
    EXPECT_TRUE(R->CompletedSawDone.empty());
    EXPECT_TRUE(waiter.IsRunning()) << "a waiter on a handle that never ends keeps waiting";
    EXPECT_EQ(Trace(), (Strings{"a0", "wait"}));
}

TEST_F(RoutineHandleTest, DeactivatedOwnerLeavesTheHandleRunningForever) {
    R->Handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 2));
    // Deactivation ends the owner's coroutines, and activating it again does not revive them.
    Object->SetActive(false);
    Object->SetActive(true);
    StepFrames(5);
    EXPECT_FALSE(R->Handle->IsDone());
}

TEST_F(RoutineHandleTest, ListenerErrorIsReportedWithTheOwnerName) {
    struct Thrower {
        static void Fail() { throw engine::InvalidOperationException("listener failed"); }
    };
    auto handle = MComponentExtensions::RunRoutine(R, R->Frames("a", 1));
    handle->OnCompleted().Subscribe(&Thrower::Fail);
    StepFrames(1);
    // The exception comes after the handle was marked done and does not escape from the frame
    // step.
    EXPECT_TRUE(handle->IsDone());
    EXPECT_TRUE(Logs().Contains("Runner: listener failed", engine::LogLevel::Error));
}

TEST_F(RoutineHandleTest, AbsentOwnerStartsNothing) {
    // The routine object is created before the call fails, but its body has not begun, so it
    // leaves no trace.
    EXPECT_THROW(MComponentExtensions::RunRoutine(nullptr, R->Frames("a", 1)),
                 engine::NullReferenceException);
    EXPECT_THROW(RoutineHandle(nullptr, R->Frames("b", 1)), engine::NullReferenceException);
    EXPECT_THROW(MComponentExtensions::RunRoutine(nullptr, engine::Coroutine{}, R->Frames("c", 1)),
                 engine::NullReferenceException);
    // A second Runner is destroyed so that R stays alive to build routines and hold the trace. Its
    // address is not null, yet it must be refused like a null owner.
    Runner& dead = Object->AddComponent<Runner>();
    auto keep = dead.KeepAlive(&dead);
    engine::Object::Destroy(dead);
    EXPECT_THROW(MComponentExtensions::RunRoutine(&dead, R->Frames("d", 1)), engine::NullReferenceException);
    StepFrames(2);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(RoutineHandleTest, RunRoutineReplacingStopsTheOldOneFirst) {
    engine::Coroutine old = R->StartCoroutine(R->Frames("old", 5));
    // The old routine had four frames left, but nothing of it follows "old0" in the trace.
    MComponentExtensions::RunRoutine(R, old, R->Frames("new", 1));
    EXPECT_FALSE(old.IsRunning());
    StepFrames(3);
    EXPECT_EQ(Trace(), (Strings{"old0", "new0", "new end"}));
}

TEST_F(RoutineHandleTest, RunRoutineReplacingWithoutAnOldOneOnlyStarts) {
    engine::Coroutine other = R->StartCoroutine(R->Frames("other", 3));
    // An empty coroutine stops nothing, and other routines of the same owner keep running.
    MComponentExtensions::RunRoutine(R, engine::Coroutine{}, R->Frames("new", 1));
    EXPECT_TRUE(other.IsRunning());
    StepFrames(1);
    EXPECT_EQ(Trace(), (Strings{"other0", "new0", "other1", "new end"}));
}

TEST_F(RoutineHandleTest, GetOrAddComponentReusesOrAddsExactlyOne) {
    // Present: the same component, nothing added.
    Runner& same = MComponentExtensions::GetOrAddComponent<Runner>(R);
    // Both helpers, one starting from a component and one from the object, must agree on the same
    // instance.
    EXPECT_EQ(&same, R);
    EXPECT_EQ(&Tessal::MObjectExtensions::GetOrAddComponent<Runner>(Object), R);
    EXPECT_EQ(Object->GetComponents<Runner>().size(), 1u);

    // Absent: exactly one added, then reused.
    Other& added = MComponentExtensions::GetOrAddComponent<Other>(R);
    EXPECT_EQ(&Tessal::MObjectExtensions::GetOrAddComponent<Other>(Object), &added);
    EXPECT_EQ(Object->GetComponents<Other>().size(), 1u);

    // Destroyed: counts as absent.
    engine::Object::Destroy(added);
    Other& fresh = Tessal::MObjectExtensions::GetOrAddComponent<Other>(Object);
    EXPECT_NE(&fresh, &added);
    EXPECT_FALSE(fresh.IsDestroyed());
    // After this step the destroyed component is gone from the object, so only the fresh one is
    // counted.
    StepFrames(1);
    EXPECT_EQ(Object->GetComponents<Other>().size(), 1u);

    EXPECT_THROW(MComponentExtensions::GetOrAddComponent<Other>(nullptr), engine::NullReferenceException);
    EXPECT_THROW(Tessal::MObjectExtensions::GetOrAddComponent<Other>(nullptr),
                 engine::NullReferenceException);
}
