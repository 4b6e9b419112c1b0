/*
 * Plays clips on layers by sampling their curves into transforms. Play finds or makes the layer's
 * state for a clip, rewinds it, resolves each curve's path to a transform and makes that state
 * current. Advance then moves the current states' clocks on and writes their poses in layer order.
 * Calls that name a layer by index go through Data, which first brings the layer vector to the
 * declared count. A stopped layer keeps its states, so a clip's speed lasts from one play to the
 * next.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

AnimationLayer::AnimationLayer(AnimationPlayer& player, int index) : _player(&player), _index(index) {}

void AnimationLayer::Play(const std::shared_ptr<const AnimationClip>& clip) const {
    if (clip == nullptr)
        throw NullReferenceException();
    AnimationPlayer& player = *_player;
    auto& layer = player.Data(_index);
    // No rewind and no new binding here: to restart the clip that is playing, call Stop first.
    if (layer.Current != nullptr && layer.Current->_clip == clip)
        return;
    clip->Validate(); // keys out of order would be read out of bounds
    AnimationState& state = player.StateOf(layer, clip);
    state._time = 0;
    // Advance compares this with its own frame. A clip started in frame 10 is sampled at time 0 in
    // that frame, and moves on from frame 11.
    state._startFrame = Engine::HasCurrent() ? Engine::Current().FrameCount() : -1;
    player.Bind(state);
    // Set last, so that if validation throws, the layer goes on with its previous clip.
    layer.Current = &state;
}

void AnimationLayer::Stop() const {
    _player->Data(_index).Current = nullptr;
}

const AnimationClip* AnimationLayer::CurrentClip() const {
    const AnimationState* state = CurrentState();
    return state != nullptr ? &state->Clip() : nullptr;
}

AnimationState& AnimationLayer::State(const std::shared_ptr<const AnimationClip>& clip) const {
    if (clip == nullptr)
        throw NullReferenceException();
    AnimationPlayer& player = *_player;
    return player.StateOf(player.Data(_index), clip);
}

AnimationState* AnimationLayer::CurrentState() const {
    return _player->Data(_index).Current;
}

AnimationLayer AnimationPlayer::Layer(int index) {
    // Called for its check alone, so a bad index throws here and not at the handle's first use.
    // The handle checks again on each use, as layers can be removed later.
    Data(index);
    return AnimationLayer(*this, index);
}

void AnimationPlayer::SetLayerCount(int count) {
    if (count < 1)
        throw ArgumentException("An animation player needs at least one layer");
    _layerCount = count;
    // Shrinking destroys the states of the dropped layers, and references that State returned for
    // them dangle.
    _layers.resize(static_cast<std::size_t>(count));
}

// Reflect writes the count without touching the vector, so the two can differ until the first use:
// a count of 4 from content meets the 2 default layers and grows them here. The test for at least
// one is separate because a count of 0 would match an empty vector.
void AnimationPlayer::EnsureLayers() {
    if (static_cast<std::size_t>(_layerCount) == _layers.size() && _layerCount >= 1)
        return;
    if (_layerCount < 1)
        throw ArgumentException("The animation player on " + Name() + " needs at least one layer, not " +
                                std::to_string(_layerCount));
    _layers.resize(static_cast<std::size_t>(_layerCount));
}

AnimationPlayer::LayerData& AnimationPlayer::Data(int index) {
    EnsureLayers();
    if (index < 0 || index >= LayerCount())
        throw IndexOutOfRangeException("Animation layer " + std::to_string(index) + " of " +
                                       std::to_string(LayerCount()) + " on " + Name());
    return _layers[static_cast<std::size_t>(index)];
}

AnimationState& AnimationPlayer::StateOf(LayerData& layer, const std::shared_ptr<const AnimationClip>& clip) {
    for (auto& state : layer.States)
        if (state->_clip == clip)
            return *state;
    // Each state has its own allocation, so Current and the references State returns stay valid
    // when the vector grows.
    layer.States.push_back(std::make_unique<AnimationState>(clip));
    return *layer.States.back();
}

void AnimationPlayer::Bind(AnimationState& state) {
    const AnimationClip& clip = *state._clip;
    state._bindings.resize(clip.Curves.size());
    Transform& root = GetTransform();
    for (std::size_t i = 0; i < clip.Curves.size(); ++i) {
        Transform* target = FindByPath(root, clip.Curves[i].Path);
        if (target == nullptr)
            Log::Warning(Name() + ": clip '" + clip.Name + "' animates '" + clip.Curves[i].Path +
                         "', which is not under this object");
        // A missing target still takes its slot, which keeps bindings and curves on the same
        // index; Sample skips it. The fresh binding also clears Written, so the first sample after
        // a restart writes the rotation.
        state._bindings[i] = AnimationState::Binding{Ref<Transform>(target)};
    }
}

void AnimationPlayer::Sample(AnimationState& state) {
    const AnimationClip& clip = *state._clip;
    const float t = clip.LocalTime(state._time);
    // The bindings were sized when the clip started; the smaller count keeps the index inside both
    // vectors.
    const std::size_t count = std::min(clip.Curves.size(), state._bindings.size());
    for (std::size_t i = 0; i < count; ++i) {
        AnimationState::Binding& binding = state._bindings[i];
        Transform* target = binding.Target.Get();
        if (target == nullptr)
            continue;
        const ClipCurve& curve = clip.Curves[i];
        const Vector3 value = curve.Evaluate(t, binding.Segment);
        // Other properties are written on each sample. Only rotations are cached, to save the
        // conversion from Euler angles.
        if (curve.Property != ClipProperty::LocalRotation) {
            ApplyCurveValue(*target, curve.Property, value);
            continue;
        }
        // A held rotation that nothing else has changed since is not worked out again.
        if (binding.Written && binding.Euler == value && target->LocalRotation() == binding.Rotation)
            continue;
        binding.Euler = value;
        binding.Rotation = Quaternion::Euler(value);
        binding.Written = true;
        target->SetLocalRotation(binding.Rotation);
    }
}

void AnimationPlayer::Advance(float deltaTime) {
    const long long frame = Engine::Current().FrameCount();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        AnimationState* state = _layers[i].Current;
        if (state == nullptr)
            continue;
        // A clip started this frame shows its first pose.
        if (state->_startFrame != frame)
            state->_time += static_cast<double>(deltaTime) * state->_speed;
        Sample(*state);
    }
}

void AnimationPlayer::Awake() {
    EnsureLayers();
}

void AnimationPlayer::OnEnable() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
    if (_clip)
        Layer(0).Play(_clip.Shared());
}

void AnimationPlayer::OnDisable() {
    // Clearing Current makes the Play in OnEnable start the content clip afresh instead of taking
    // it as already playing.
    for (auto& layer : _layers)
        layer.Current = nullptr;
    if (Engine::HasCurrent())
        Engine::Current().GetSystem<AnimationSystem>().Remove(*this);
}

} // namespace engine
