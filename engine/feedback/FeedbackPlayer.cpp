/*
 * Plays a list of effects in order, pausing where one asks for it, and ticks the started ones each
 * frame until they end. Play rewinds the list and Advance starts effects up to the next pause;
 * Update counts that pause down and resumes.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void FeedbackPlayer::Awake() {
    TakeList();
}

void FeedbackPlayer::TakeList() {
    if (_listTaken)
        return;
    // Set even when there is no list, so the copy is attempted once, by Awake or by an earlier
    // Play.
    _listTaken = true;
    if (!List)
        return;
    std::vector<std::unique_ptr<FeedbackEffect>> copied;
    for (const auto& effect : List->Effects)
        if (effect)
            copied.push_back(effect->Clone());
    // The player's own effects follow the copied ones.
    for (auto& effect : Effects)
        copied.push_back(std::move(effect));
    Effects = std::move(copied);
}

void FeedbackPlayer::Play() {
    Play(GetTransform().Position(), 1);
}

void FeedbackPlayer::Play(Vector3 position, float intensity) {
    TakeList();
    _position = position;
    _intensity = intensity;
    _next = 0;
    _wait = 0;
    Advance();
}

bool FeedbackPlayer::Holds(const FeedbackEffect* effect) const {
    return effect != nullptr &&
           std::ranges::any_of(Effects, [&](const auto& held) { return held.get() == effect; });
}

void FeedbackPlayer::Advance() {
    while (_next < Effects.size()) {
        // The index moves on first, so resuming after a pause starts with the next effect.
        FeedbackEffect* effect = Effects[_next++].get();
        if (effect == nullptr)
            continue;
        effect->Play(FeedbackContext{*this, _position, _intensity});
        // An effect replayed while running stays listed once; twice would tick it double.
        if (std::find(_running.begin(), _running.end(), effect) == _running.end())
            _running.push_back(effect);
        if (const float pause = effect->PauseAfter(); pause > 0) {
            _wait = pause;
            return;
        }
    }
}

void FeedbackPlayer::Update() {
    const float dt = Time::DeltaTime();
    if (_next < Effects.size()) {
        // A pause of 0.5 with frames of 0.2 ends on the third update.
        _wait -= dt;
        if (_wait <= 0)
            Advance();
    }
    for (std::size_t i = 0; i < _running.size();) {
        if (_running[i]->Tick(dt))
            ++i;
        else
            _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FeedbackPlayer::Stop() {
    // Cancels whatever the list has not started yet.
    _next = Effects.size();
    const auto running = std::move(_running);
    _running.clear();
    for (FeedbackEffect* effect : running)
        effect->Stop();
}

void FeedbackPlayer::OnDisable() {
    Stop();
}

} // namespace engine
