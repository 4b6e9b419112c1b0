// A parameter-driven animation controller: named trigger and boolean parameters that game code sets and
// reads back, and transitions that play a clip on a layer of the player on the same object when their
// parameter holds. A trigger stays set until a transition uses it or it is reset.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EnumName;
enum class AnimatorParameterType { Bool, Trigger };
std::span<const EnumName> EnumNames(AnimatorParameterType);

/// Plays `To` on `Layer` when parameter `Parameter` holds (a set trigger, or a boolean equal to `Value`)
/// while the layer plays `From` (any clip, or none, when `From` is null).
struct AnimatorTransition {
    std::shared_ptr<const AnimationClip> From;
    std::shared_ptr<const AnimationClip> To;
    std::string Parameter;
    bool Value = true;
    int Layer = 0;
};

class AnimationController : public Component {
public:
    /// Declares a parameter; declaring a name again changes its type and value.
    void AddParameter(std::string name, AnimatorParameterType type, bool value = false);
    bool HasParameter(std::string_view name) const;
    void AddTransition(AnimatorTransition transition);

    /// Sets a trigger parameter. An unknown name or a boolean parameter logs a warning and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Sets a boolean parameter. An unknown name or a trigger parameter logs a warning and changes nothing.
    void SetBool(std::string_view name, bool value);
    /// The value of a boolean, or whether a trigger is set; false (with a warning) for an unknown name.
    bool GetBool(std::string_view name) const;

    /// Runs the first transition whose condition holds on each layer (the animation system calls it).
    void Evaluate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::string Name;
        AnimatorParameterType Type;
        bool Value;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    void Warn(std::string_view name, const char* problem) const;

    std::vector<Parameter> _parameters;
    std::vector<AnimatorTransition> _transitions;
};

} // namespace engine
