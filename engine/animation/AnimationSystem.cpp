/*
 * Advances the playing clips once a frame and writes their poses to the transforms. Each joined
 * player owns a contiguous block of tracks, and each track owns a range in one shared target list,
 * so a frame is a single pass over both. Players that leave, and clips that need more room, only
 * leave gaps behind, which are closed at the start of a later pass. Both lists are addressed by
 * index, so whatever moves tracks must also correct the first-track index stored in the players.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Identity() == &item; }))
        list.emplace_back(item);
}

template <class T>
void RemoveOne(std::vector<Ref<T>>& list, const T& item) {
    // Compares addresses only, so it also works for an item that is being destroyed.
    std::erase_if(list, [&](const Ref<T>& r) { return r.Identity() == &item; });
}

/// Calls `step` on each live entry, reporting errors against the entry; drops entries that are gone.
template <class T, class F>
void Walk(std::vector<Ref<T>>& list, F&& step) {
    // Goes by index and reads the size each time, so a step that adds entries, and may move the
    // list's storage, does not break the loop.
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* item = list[i].Get();
        if (item == nullptr || !item->IsActiveAndEnabled())
            continue;
        CallbackScope scope(item);
        // An exception ends only this entry's step; the entries after it still run.
        try {
            step(*item);
        } catch (const std::exception& e) {
            World::ReportException(item, e);
        }
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

} // namespace

AnimationSystem::~AnimationSystem() {
    // A player that outlives the system would otherwise call Remove on it from its destructor.
    for (const Track& track : _tracks)
        if (track.Player != nullptr)
            track.Player->_system = nullptr;
}

// ---- players joining and leaving ----

void AnimationSystem::Add(AnimationPlayer& player) {
    // A second block of tracks for the same player would play its layers twice, and _firstTrack
    // could point to only one of them.
    if (player._system != nullptr)
        return;
    player._system = this;
    player._firstTrack = static_cast<std::uint32_t>(_tracks.size());
    for (std::size_t i = 0; i < player._layers.size(); ++i)
        _tracks.push_back(Track{&player});
    ++_liveCount;
    // A clip played while the player was disabled is known only to its layer, so its targets are
    // copied here.
    for (std::size_t i = 0; i < player._layers.size(); ++i)
        if (AnimationState* state = player._layers[i].Current)
            SetState(player, static_cast<int>(i), state);
}

void AnimationSystem::Remove(const AnimationPlayer& player) {
    if (player._system != this)
        return;
    // The tracks are blanked, not erased, so the other players' _firstTrack stays right until
    // Compact. A blank track has no state and the frame passes over it.
    for (std::size_t k = player._firstTrack; k < _tracks.size() && _tracks[k].Player == &player; ++k) {
        _deadTargets += _tracks[k].Capacity;
        _tracks[k] = Track{};
    }
    _tracksLeft = true;
    --_liveCount;
    const_cast<AnimationPlayer&>(player)._system = nullptr;
}

void AnimationSystem::Add(AnimationController& controller) {
    AddOnce(_controllers, controller);
}
void AnimationSystem::Remove(const AnimationController& controller) {
    RemoveOne(_controllers, controller);
}

// The player must have joined and the layer must lie within its block, since neither is checked
// here.
void AnimationSystem::SetState(const AnimationPlayer& player, int layer, AnimationState* state) {
    Track& track = _tracks[player._firstTrack + static_cast<std::size_t>(layer)];
    track.State = state;
    track.Count = 0;
    if (state == nullptr)
        return;
    const std::size_t count = state->_targets.size();
    // Room is kept when a smaller clip follows. A track with room for 3 that gets 5 curves gives
    // up its 3 as dead and takes 5 at the end; a clip of 2 curves after that reuses the same
    // place.
    if (count > track.Capacity) {
        // A clip with more curves than this layer played so far: room for them at the end.
        _deadTargets += track.Capacity;
        track.First = static_cast<std::uint32_t>(_targets.size());
        track.Capacity = static_cast<std::uint32_t>(count);
        _targets.resize(_targets.size() + count);
    }
    track.Count = static_cast<std::uint32_t>(count);
    // A fresh target also sets the key segment back to 0, as the old one belonged to another
    // curve.
    for (std::size_t i = 0; i < count; ++i)
        _targets[track.First + i] = Target{state->_targets[i].Get()};
}

void AnimationSystem::Relayer(AnimationPlayer& player) {
    const auto begin = _tracks.begin() + player._firstTrack;
    auto end = begin;
    while (end != _tracks.end() && end->Player == &player) {
        _deadTargets += end->Capacity;
        ++end;
    }
    const std::size_t count = player._layers.size();
    // The new block goes in where the old one stood, so this player's own _firstTrack holds. If it
    // grows from 2 layers to 3 at index 0, the next player moves from 2 to 3. The new tracks have
    // no room yet, so SetState below gives them some.
    const auto at = _tracks.erase(begin, end);
    _tracks.insert(at, count, Track{&player});
    // The players after it moved along.
    for (std::size_t k = player._firstTrack + count; k < _tracks.size(); ++k)
        if (AnimationPlayer* p = _tracks[k].Player; p != nullptr && _tracks[k - 1].Player != p)
            p->_firstTrack = static_cast<std::uint32_t>(k);
    for (std::size_t i = 0; i < count; ++i)
        if (AnimationState* state = player._layers[i].Current)
            SetState(player, static_cast<int>(i), state);
}

void AnimationSystem::Compact() {
    if (_tracksLeft) {
        _tracksLeft = false;
        std::size_t out = 0;
        for (std::size_t k = 0; k < _tracks.size(); ++k) {
            const Track& track = _tracks[k];
            if (track.Player == nullptr)
                continue;
            // Here a player's block begins. Entries are only moved towards the front, so the one
            // at k - 1 still names the player it had before compaction.
            if (k == 0 || _tracks[k - 1].Player != track.Player)
                track.Player->_firstTrack = static_cast<std::uint32_t>(out);
            _tracks[out++] = track;
        }
        _tracks.resize(out);
    }
    // The targets once more than half of them are left behind, in track order.
    if (_deadTargets <= std::max<std::size_t>(64, _targets.size() / 2))
        return;
    // At least 65 dead targets are needed: a list of 100 waits for more than 64, a list of 200 for
    // more than 100. Ranges are copied at full capacity, so tracks keep their spare room and their
    // key segments.
    _scratch.clear();
    for (Track& track : _tracks) {
        const auto first = static_cast<std::uint32_t>(_scratch.size());
        _scratch.insert(_scratch.end(), _targets.begin() + track.First,
                        _targets.begin() + track.First + track.Capacity);
        track.First = first;
    }
    // The swap keeps the old storage as scratch for the next compaction.
    _targets.swap(_scratch);
    _deadTargets = 0;
}

// Renews the addresses but keeps the segments, so playback goes on undisturbed. Held stops a
// player that is already destroyed but has not yet left the system.
void AnimationSystem::Recheck() {
    for (Track& track : _tracks) {
        if (track.Player == nullptr)
            continue;
        track.Held = track.Player->IsDestroyed();
        if (track.State == nullptr)
            continue;
        for (std::size_t i = 0; i < track.Count; ++i)
            _targets[track.First + i].Node = track.State->_targets[i].Get();
    }
}

// ---- the frame ----

void AnimationSystem::OnLateUpdate(float deltaTime) {
    // Controllers go first, so a clip they start is posed in this same frame. They may also add or
    // remove tracks, which is why compacting and rechecking come after them and before the pass
    // over the tracks.
    Walk(_controllers, [](AnimationController& c) { c.Evaluate(); });
    Compact();
    // Objects destroyed since the last frame: their transforms are no longer written (nor read once freed).
    const std::uint64_t destroyed = Engine::Current().GetWorld().DestroyRequests();
    if (destroyed != _checkedAt) {
        Recheck();
        _checkedAt = destroyed;
    }
    const long long frame = Engine::Current().FrameCount();
    for (const Track& track : _tracks) {
        AnimationState* state = track.State;
        if (state == nullptr || track.Held)
            continue;
        // A clip started this frame shows its first pose.
        if (state->_startFrame != frame)
            state->Advance(static_cast<double>(deltaTime) * state->_speed);
        // A clip that does not loop stays current after its end, so its last pose is written again
        // every frame until the layer is stopped or plays another clip.
        Sample(track);
    }
}

void AnimationSystem::Sample(const Track& track) {
    const AnimationState& state = *track.State;
    const AnimationClip& clip = *state._clip;
    const float t = static_cast<float>(state._local);
    // Targets were counted when the clip started. Taking the smaller number keeps both arrays in
    // bounds if curves were added or removed since.
    const std::size_t count = std::min(clip.Curves.size(), static_cast<std::size_t>(track.Count));
    const ClipCurve* curves = clip.Curves.data();
    Target* targets = _targets.data() + track.First;
    for (std::size_t i = 0; i < count; ++i) {
        Target& target = targets[i];
        Transform* node = target.Node;
        if (node == nullptr)
            continue;
        const ClipCurve& curve = curves[i];
        switch (curve.Property) {
        case ClipProperty::LocalPosition:
            node->SetLocalPosition(curve.Evaluate(t, target.Segment));
            break;
        case ClipProperty::LocalRotation:
            // Reads the rotations that Play had Validate prepare, so a clip must have been started
            // through Play to get here.
            node->SetLocalRotation(curve.EvaluateRotation(t, target.Segment));
            break;
        case ClipProperty::LocalScale:
            node->SetLocalScale(curve.Evaluate(t, target.Segment));
            break;
        }
    }
}

} // namespace engine
