/*
 * Checks that the MAnimExtensions helpers set an animator parameter and return the value read back
 * from the controller. Each test starts with a controller holding one trigger, "Jump", and one
 * boolean, "Walk". A false result can mean either that false was stored or that the parameter was
 * refused.
 */
#include "utility/MAnimExtensions.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Exceptions.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::AnimationController;
using engine::AnimatorParameterType;
using Tessal::MAnimExtensions;

namespace {

class MAnimExtensionsTest : public engine::testing::EngineTest {
protected:
    AnimationController* Animator = nullptr;

    // Built inside the scene callback, so the controller belongs to the loaded scene and is new
    // for each test.
    void SetUp() override {
        World.LoadScene("Anim", [this] {
            Animator = &engine::GameObject::Create("Animated").AddComponent<AnimationController>();
            Animator->AddParameter("Jump", AnimatorParameterType::Trigger);
            Animator->AddParameter("Walk", AnimatorParameterType::Bool);
        });
    }
};

} // namespace

TEST_F(MAnimExtensionsTest, SetAndReadBack) {
    EXPECT_TRUE(MAnimExtensions::PlayAnimTrigger(Animator, "Jump"));
    EXPECT_TRUE(MAnimExtensions::PlayAnimBool(Animator, "Walk")) << "value defaults to true";
    EXPECT_TRUE(Animator->GetBool("Walk"));
    // False here is the stored value, not a failure.
    EXPECT_FALSE(MAnimExtensions::PlayAnimBool(Animator, "Walk", false));
    EXPECT_FALSE(Animator->GetBool("Walk"));
}

TEST_F(MAnimExtensionsTest, TheReadBackShowsWhatTheControllerKept) {
    // A boolean set as a trigger, or an unknown name, is refused by the controller and reads false.
    EXPECT_FALSE(MAnimExtensions::PlayAnimTrigger(Animator, "Walk"));
    // The value defaults to true, so reading false shows that nothing was stored.
    EXPECT_FALSE(MAnimExtensions::PlayAnimBool(Animator, "Missing"));
    EXPECT_TRUE(Logs().Contains("Missing", engine::LogLevel::Warning));
}

TEST_F(MAnimExtensionsTest, AnAbsentControllerRaisesNullReference) {
    EXPECT_THROW(MAnimExtensions::PlayAnimTrigger(nullptr, "Jump"), engine::NullReferenceException);
    EXPECT_THROW(MAnimExtensions::PlayAnimBool(nullptr, "Walk"), engine::NullReferenceException);
    // The pointer stays non-null after this; a destroyed controller has to be treated like a
    // missing one.
    engine::Object::Destroy(*Animator);
    EXPECT_THROW(MAnimExtensions::PlayAnimBool(Animator, "Walk"), engine::NullReferenceException);
}
