/*
 * Holds named parameters and a list of transitions, and switches clips on the AnimationPlayer of
 * the same object when a transition's condition holds. The setters just store values; clips change
 * in Evaluate, which tries the transitions in the order they were added and plays at most one per
 * layer. A set trigger stays set until a transition uses it or it is reset. The component is
 * registered with the AnimationSystem while enabled.
 */
#include "engine/animation/AnimationController.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Reflection.h"

namespace engine {
namespace {
constexpr EnumName ParameterTypeNames[] = {{"Bool", 0}, {"Trigger", 1}};
}

std::span<const EnumName> EnumNames(AnimatorParameterType) {
    return ParameterTypeNames;
}

// Adding a name again overwrites its type and value, which keeps names unique for Find.
void AnimationController::AddParameter(std::string name, AnimatorParameterType type, bool value) {
    if (Parameter* p = Find(name)) {
        p->Type = type;
        p->Value = value;
        return;
    }
    _parameters.push_back({std::move(name), type, value});
}

bool AnimationController::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

void AnimationController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
}

void AnimationController::SetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    if (p == nullptr)
        return Warn(name, "does not exist");
    if (p->Type != AnimatorParameterType::Trigger)
        return Warn(name, "is not a trigger");
    p->Value = true;
}

void AnimationController::ResetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    if (p == nullptr)
        return Warn(name, "does not exist");
    if (p->Type != AnimatorParameterType::Trigger)
        return Warn(name, "is not a trigger");
    p->Value = false;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    Parameter* p = Find(name);
    if (p == nullptr)
        return Warn(name, "does not exist");
    if (p->Type != AnimatorParameterType::Bool)
        return Warn(name, "is not a boolean");
    p->Value = value;
}

// Also accepts a trigger, and then tells whether it is still pending. An unknown name gives a
// warning and false.
bool AnimationController::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    if (p == nullptr) {
        Warn(name, "does not exist");
        return false;
    }
    return p->Value;
}

void AnimationController::Evaluate() {
    if (_transitions.empty())
        return;
    AnimationPlayer* player = GetComponent<AnimationPlayer>();
    if (player == nullptr)
        return;
    // Layer 2 sets the value 4. Layers from 31 up are skipped below, which keeps the shift clear
    // of the sign bit.
    int switchedLayers = 0; // bit per layer, for the first 31 layers
    for (const AnimatorTransition& t : _transitions) {
        // The range test has to precede the shifts, as a negative layer cannot be shifted by.
        if (t.To == nullptr || t.Layer < 0 || t.Layer >= player->LayerCount() || t.Layer >= 31)
            continue;
        // Limits a layer to one step per call: if A to B and B to C both hold, B plays now and C
        // has to wait for a later call.
        if ((switchedLayers & (1 << t.Layer)) != 0)
            continue;
        Parameter* p = Find(t.Parameter);
        if (p == nullptr)
            continue;
        // A trigger ignores the transition's Value. A boolean is compared with it, so a transition
        // can also wait for false.
        const bool holds = p->Type == AnimatorParameterType::Trigger ? p->Value : p->Value == t.Value;
        if (!holds)
            continue;
        AnimationLayer layer = player->Layer(t.Layer);
        const AnimationClip* current = layer.CurrentClip();
        // An empty From matches whatever the layer is playing.
        if (t.From != nullptr && current != t.From.get())
            continue;
        // Keeps a boolean that stays true from restarting its clip on every call. It comes before
        // the trigger is cleared, so a trigger is not used up when the target is already playing.
        if (current == t.To.get())
            continue; // already there
        // Cleared at once, so later transitions on the same trigger, even for other layers, do not
        // see it in this pass.
        if (p->Type == AnimatorParameterType::Trigger)
            p->Value = false;
        layer.Play(t.To);
        switchedLayers |= 1 << t.Layer;
    }
}

void AnimationController::OnEnable() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
}

void AnimationController::OnDisable() {
    // The component may be disabled when no engine is current, and then there is no system to
    // leave.
    if (Engine::HasCurrent())
        Engine::Current().GetSystem<AnimationSystem>().Remove(*this);
}

// The pointer leads into the vector and holds until AddParameter adds a new entry.
AnimationController::Parameter* AnimationController::Find(std::string_view name) {
    for (Parameter& p : _parameters)
        if (p.Name == name)
            return &p;
    return nullptr;
}

const AnimationController::Parameter* AnimationController::Find(std::string_view name) const {
    for (const Parameter& p : _parameters)
        if (p.Name == name)
            return &p;
    return nullptr;
}

void AnimationController::Warn(std::string_view name, const char* problem) const {
    Log::Warning(Name() + ": animation parameter '" + std::string(name) + "' " + problem);
}

} // namespace engine
