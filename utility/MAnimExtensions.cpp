/*
 * Writes a named parameter on an animation controller and returns what the controller reports for
 * that name immediately afterwards.
 */
#include "utility/MAnimExtensions.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Object.h"

namespace Tessal {

bool MAnimExtensions::PlayAnimTrigger(engine::AnimationController* animator, std::string_view animation) {
    engine::AnimationController& controller = engine::Deref(animator);
    // The write must come before the read, as the result reflects the controller's state after the
    // trigger is set.
    controller.SetTrigger(animation);
    return controller.GetBool(animation);
}

bool MAnimExtensions::PlayAnimBool(engine::AnimationController* animator, std::string_view animation,
                                   bool value) {
    engine::AnimationController& controller = engine::Deref(animator);
    controller.SetBool(animation, value);
    return controller.GetBool(animation);
}

} // namespace Tessal
