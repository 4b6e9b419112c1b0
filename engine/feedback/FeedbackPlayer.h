// A feedback player: an editor-set list of effects played in order from its start. Effects start one after
// another in the same frame, but for a delay effect, which holds the next ones back by its seconds; effects
// with a duration run on the frame loop while the player is active.
//
//   player.GetEffect<SceneLoadEffect>()->DestinationScene = "Level 2";
//   player.Play();
#pragma once

#include "engine/core/Component.h"
#include "engine/feedback/FeedbackEffect.h"
#include "engine/feedback/FeedbackEffectList.h"
#include "engine/serialization/AssetRef.h"

#include <memory>
#include <vector>

namespace engine {

class FeedbackPlayer : public Component {
public:
    /// The effects, in order.
    std::vector<std::unique_ptr<FeedbackEffect>> Effects;
    /// A shared list whose effects are copied in front of Effects when the player is created, or at its
    /// first Play or GetEffect when that comes earlier (a parent's creation runs before its children's).
    AssetRef<FeedbackEffectList> List;

    void Reflect(FieldVisitor& v) {
        v("Effects", Effects);
        v("List", List);
    }

    /// Plays the list from its start at the player's own position, with intensity 1.
    void Play();
    /// Plays the list from its start at a world position with an intensity.
    void Play(Vector3 position, float intensity = 1);
    /// Ends every running effect and the pending rest of the list.
    void Stop();
    /// True while effects are pending or running.
    bool IsPlaying() const { return _next < Effects.size() || !_running.empty(); }

    /// The first effect of kind E in the list, or nullptr.
    template <class E>
    E* GetEffect() {
        TakeList();
        for (const auto& effect : Effects)
            if (auto* e = dynamic_cast<E*>(effect.get()))
                return e;
        return nullptr;
    }
    /// True while `effect` is one of the player's effects (a cached effect is safe to use).
    bool Holds(const FeedbackEffect* effect) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void TakeList();
    void Advance();

    bool _listTaken = false;
    Vector3 _position{};
    float _intensity = 1;
    std::size_t _next = static_cast<std::size_t>(-1) >> 1; // past the end: nothing pending
    float _wait = 0;
    std::vector<FeedbackEffect*> _running;
};

} // namespace engine
