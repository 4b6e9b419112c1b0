// The scene service that plays the feedback of a newly selected customer.
#pragma once

#include "engine/feedback/FeedbackPlayer.h"
#include "game/startup/Service.h"

class Crowd;

class EffectsManager : public Service<EffectsManager> {
public:
    /// Plays SelectedCrowd once, its whole list at the player's place; its scale punch, when it has one,
    /// pops the selected customer, while the customers selected just before finish their own pops.
    void PlaySelectedCrowd(Crowd& selected);

    /// The editor fields.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("SelectedCrowd", SelectedCrowd);
    }

private:
    engine::Ref<engine::FeedbackPlayer> SelectedCrowd;
};
