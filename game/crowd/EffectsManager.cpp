#include "game/crowd/EffectsManager.h"

#include "engine/feedback/ScalePunchEffect.h"
#include "game/crowd/Crowd.h"

void EffectsManager::PlaySelectedCrowd(Crowd& selected) {
    engine::FeedbackPlayer& player = *SelectedCrowd;
    // The player lives with the services, where a pop would show nothing: aim it at the customer.
    if (auto* punch = player.GetEffect<engine::ScalePunchEffect>())
        punch->Target = selected.GetTransform();
    player.Play();
}
