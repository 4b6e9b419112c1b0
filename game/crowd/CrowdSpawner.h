// One parking spot: each Do plays one car visit. The car (Model) drives in to TargetPosition, 0.5 s later
// one to GameData::SpawnPeopleAmount customers drop from the pool at SpawnPosition, each announced on
// OnCrowdSpawned, and 2 s after the drop the car jumps, turns and drives back out; then the spot is
// Available again. The drop routine ends silently when the spawner's object is destroyed.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/serialization/Template.h"

#include <vector>

class Crowd;

class CrowdSpawner : public engine::Component {
public:
    /// Announces each dropped customer, right after the pool hands it out.
    static inline engine::Multicast<Crowd&> OnCrowdSpawned;

    /// True while the spot is free for a visit.
    bool Available() const { return _available; }
    /// Starts one visit and returns at once. A spawner without car bodies logs an error, drops nothing and
    /// stays free.
    void Do();

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("CarModels", CarModels);
        v("CrowdTemplate", CrowdTemplate);
        v("Model", Model);
        v("SpawnPosition", SpawnPosition);
        v("TargetPosition", TargetPosition);
        v("JumpFeedback", JumpFeedback);
        v("SquashFeedback", SquashFeedback);
        v("Trail", Trail);
        v("TimeToDisableTrail", TimeToDisableTrail);
    }

protected:
    void Awake() override;

private:
    engine::Task Spawn();
    void Exit();
    engine::Routine DisableTrailAfterTime();

    /// Interchangeable car bodies; each visit shows one.
    std::vector<engine::Ref<engine::GameObject>> CarModels;
    engine::TemplateRef<Crowd> CrowdTemplate;
    /// The car that moves.
    engine::Ref<engine::Transform> Model;
    /// Where customers drop, and where the car parks.
    engine::Ref<engine::Transform> SpawnPosition;
    engine::Ref<engine::Transform> TargetPosition;
    engine::Ref<engine::FeedbackPlayer> JumpFeedback;
    engine::Ref<engine::FeedbackPlayer> SquashFeedback;
    // Trail
    engine::Ref<engine::GameObject> Trail;
    /// Seconds from the start of a visit until the trail is switched off.
    float TimeToDisableTrail = 0;

    bool _available = false;
    /// Where the car rested when the spawner was created: where every visit ends.
    engine::Vector3 _startingPosition{};
    engine::CancellationToken _cancellationToken;
};
