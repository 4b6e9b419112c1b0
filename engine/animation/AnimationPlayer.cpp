/*
 * Starts, stops and times clips on a player's layers; the animation system runs the frame itself.
 * A layer handle forwards to its player, which finds or makes the clip's state, resolves the
 * transforms its curves write and makes that state current. While a player is enabled, it passes
 * changes of clip or layer count on to the system, which holds plain pointers to the player and
 * its states. A player must therefore leave the system before it is freed.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

AnimationLayer::AnimationLayer(AnimationPlayer& player, int index) : _player(&player), _index(index) {}

AnimationState& AnimationLayer::Play(const std::shared_ptr<const AnimationClip>& clip) const {
    if (clip == nullptr)
        throw NullReferenceException();
    AnimationPlayer& player = *_player;
    auto& layer = player.Data(_index);
    // Clips are compared by pointer. This return leaves the time and targets alone, even for a
    // clip that has played to its end: call Stop first to start it again.
    if (layer.Current != nullptr && layer.Current->_clip == clip)
        return *layer.Current;
    clip->Validate(); // keys out of order would be read out of bounds
    AnimationState& state = player.StateOf(layer, clip);
    state._time = 0;
    state._local = 0;
    state._startFrame = Engine::HasCurrent() ? Engine::Current().FrameCount() : -1;
    // Bind must precede SetCurrent, which makes the system copy the state's targets; the other way
    // round it would copy those of an earlier start, or none.
    player.Bind(state);
    player.SetCurrent(_index, &state);
    return state;
}

void AnimationLayer::Stop() const {
    AnimationPlayer& player = *_player;
    // Called for its effects: it sizes the layers and throws on a bad index, which SetCurrent does
    // not check.
    player.Data(_index);
    player.SetCurrent(_index, nullptr);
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
    Data(index);
    return AnimationLayer(*this, index);
}

void AnimationPlayer::SetLayerCount(int count) {
    if (count < 1)
        throw ArgumentException("An animation player needs at least one layer");
    _layerCount = count;
    Resize(static_cast<std::size_t>(count));
}

void AnimationPlayer::Resize(std::size_t count) {
    if (count == _layers.size())
        return;
    // Shrinking frees the states of the dropped layers while the system's tracks still point to
    // them, so Relayer has to follow at once.
    _layers.resize(count);
    if (_system != nullptr)
        _system->Relayer(*this);
}

void AnimationPlayer::SetCurrent(int index, AnimationState* state) {
    _layers[static_cast<std::size_t>(index)].Current = state;
    if (_system != nullptr)
        _system->SetState(*this, index, state);
}

void AnimationPlayer::EnsureLayers() {
    if (static_cast<std::size_t>(_layerCount) == _layers.size() && _layerCount >= 1)
        return;
    if (_layerCount < 1)
        throw ArgumentException("The animation player on " + Name() + " needs at least one layer, not " +
                                std::to_string(_layerCount));
    Resize(static_cast<std::size_t>(_layerCount));
}

AnimationPlayer::LayerData& AnimationPlayer::CheckedData(int index) {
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
    // Each state has its own allocation, so growing this list leaves the pointers in Current and
    // in the system's tracks valid.
    layer.States.push_back(std::make_unique<AnimationState>(clip));
    return *layer.States.back();
}

// Paths are resolved once per start, so a child added later is picked up only when the clip starts
// again. A path that finds nothing still takes its slot, which keeps target i matched to curve i.
void AnimationPlayer::Bind(AnimationState& state) {
    const AnimationClip& clip = *state._clip;
    state._targets.resize(clip.Curves.size());
    Transform& root = GetTransform();
    for (std::size_t i = 0; i < clip.Curves.size(); ++i) {
        Transform* target = FindByPath(root, clip.Curves[i].Path);
        if (target == nullptr)
            Log::Warning(Name() + ": clip '" + clip.Name + "' animates '" + clip.Curves[i].Path +
                         "', which is not under this object");
        state._targets[i] = Ref<Transform>(target);
    }
}

void AnimationState::Advance(double step) {
    _time += step;
    const AnimationClip& clip = *_clip;
    const double duration = clip.Duration;
    if (!clip.Loop || !(duration > 0)) {
        _local = clip.LocalTime(_time);
        return;
    }
    // Looping: one wrap at most a step at playing speeds (exact, by subtraction); a step longer than the
    // clip wraps from the total.
    double local = _local + step;
    // With a duration of 2, a step of 0.2 from 1.9 gives 2.1 and wraps to 0.1; at negative speed,
    // -0.1 from 0.05 wraps to 1.95.
    if (local >= duration)
        local -= duration;
    else if (local < 0)
        local += duration;
    // A step of 5 from 1.9 leaves 4.9 after one subtraction, still outside a duration of 2, so the
    // place is worked out from the total time.
    _local = local >= 0 && local < duration ? local : clip.LocalTime(_time);
}

AnimationPlayer::~AnimationPlayer() {
    if (_system != nullptr)
        _system->Remove(*this);
}

void AnimationPlayer::Awake() {
    EnsureLayers();
}

void AnimationPlayer::OnEnable() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
    // OnDisable cleared the current state, so this starts the clip from zero instead of continuing
    // it.
    if (_clip)
        Layer(0).Play(_clip.Shared());
}

void AnimationPlayer::OnDisable() {
    // The tracks need no update per layer, as Remove blanks them together. The states themselves
    // stay, and with them the speeds set on them.
    for (auto& layer : _layers)
        layer.Current = nullptr;
    if (_system != nullptr)
        _system->Remove(*this);
}

} // namespace engine
