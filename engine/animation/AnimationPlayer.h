// The layered animation player: each layer plays one clip at a time, at once and without cross-fade.
// Layers are applied in order each frame (after the Update callbacks), so a higher layer overrides the
// properties its clip animates. Every clip has a state per layer with its own playback speed.
//
//   AnimationLayer base = player.Layer(0);
//   base.Play(walk);                   // asking again for the clip it plays continues it
//   base.State(walk).SetSpeed(1.5f);
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/serialization/AssetRef.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Transform;
class AnimationSystem;

/// A clip's playback on one layer: its speed and how far it has played.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip) : _clip(std::move(clip)) {}

    const AnimationClip& Clip() const { return *_clip; }
    const std::shared_ptr<const AnimationClip>& ClipAsset() const { return _clip; }
    /// Playback speed; 1 plays the clip at its own pace.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Seconds played since the clip last started, speed included.
    double Time() const { return _time; }
    /// Where in the clip it is now (wrapped when looping, held at the end otherwise).
    float LocalTime() const { return static_cast<float>(_local); }

private:
    friend class AnimationPlayer;
    friend class AnimationLayer;
    friend class AnimationSystem;
    std::shared_ptr<const AnimationClip> _clip;
    float _speed = 1;
    double _time = 0;
    double _local = 0; // LocalTime, moved on with _time
    /// Moves both times on by `step` seconds of the clip.
    void Advance(double step);
    long long _startFrame = -1;
    /// Per curve, resolved when the clip starts: the transform it writes (absent: none).
    std::vector<Ref<Transform>> _targets;
};

class AnimationPlayer;

/// A handle on one layer of a player; NullReferenceException once the player is gone.
class AnimationLayer {
public:
    AnimationLayer() = default;
    AnimationLayer(AnimationPlayer& player, int index);

    /// Plays `clip` from its start, at once; the clip the layer already plays continues where it is.
    /// Returns the clip's state on this layer. A null clip raises NullReferenceException.
    AnimationState& Play(const std::shared_ptr<const AnimationClip>& clip) const;
    /// Stops the layer; the pose stays as it is.
    void Stop() const;
    /// The clip the layer plays, or nullptr.
    const AnimationClip* CurrentClip() const;
    /// The state of `clip` on this layer (made on first use, speed 1).
    AnimationState& State(const std::shared_ptr<const AnimationClip>& clip) const;
    /// The state of the clip playing now, or nullptr.
    AnimationState* CurrentState() const;
    int Index() const { return _index; }

private:
    Ref<AnimationPlayer> _player;
    int _index = 0;
};

class AnimationPlayer : public Component {
public:
    AnimationPlayer() = default;
    explicit AnimationPlayer(int layerCount) { SetLayerCount(layerCount); }
    ~AnimationPlayer() override;

    /// The layer at `index` (0 base, 1 action...); IndexOutOfRangeException outside.
    AnimationLayer Layer(int index);
    int LayerCount() const { return _layerCount; }
    /// At least one layer; removing layers drops their states.
    void SetLayerCount(int count);

    /// Content fields: the number of layers (default 2), and a clip the base layer plays from its start each
    /// time the player is enabled (none by default). A count below one is reported when the player is
    /// created and by every use of its layers.
    void Reflect(FieldVisitor& v) {
        v("Layers", _layerCount);
        v("Clip", _clip);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    /// Deactivation stops every layer: the next activation starts from no clip.
    void OnDisable() override;

private:
    friend class AnimationLayer;
    friend class AnimationSystem;
    struct LayerData {
        std::vector<std::unique_ptr<AnimationState>> States;
        AnimationState* Current = nullptr;
    };
    LayerData& Data(int index) {
        if (static_cast<std::size_t>(_layerCount) != _layers.size() || index < 0 || index >= _layerCount)
            return CheckedData(index);
        return _layers[static_cast<std::size_t>(index)];
    }
    LayerData& CheckedData(int index);
    /// Sizes the layers to the count content may have set.
    void EnsureLayers();
    AnimationState& StateOf(LayerData& layer, const std::shared_ptr<const AnimationClip>& clip);
    void Bind(AnimationState& state);
    /// Makes `state` (or none) what layer `index` plays.
    void SetCurrent(int index, AnimationState* state);
    /// Sizes the layers to `count`, telling the animation system.
    void Resize(std::size_t count);

    std::vector<LayerData> _layers = std::vector<LayerData>(2);
    std::int32_t _layerCount = 2;
    AssetRef<const AnimationClip> _clip;
    // While enabled, the animation system plays the layers from its own list, from this entry on.
    AnimationSystem* _system = nullptr;
    std::uint32_t _firstTrack = 0;
};

} // namespace engine
