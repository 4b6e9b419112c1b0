// The first-run onboarding. The level holds a group of tutorial customers under CrowdsTransform and the wave
// manager's object switched off: no car comes until the player has served the group. When one of the group
// leaves through the exit and at most five of them are left, GameData::OnBoardingDone is set and the wave
// manager is switched on. With the flag already set, the group goes and the waves start before the first
// frame. The hint (Panel, shrinking away after 7 s, and the pulsing Icon) plays at every start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/crowd/CrowdSpawnerManager.h"

#include <vector>

class Crowd;

class OnBoarding : public engine::Component {
public:
    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("CrowdSpawnerManager", CrowdSpawnerManager);
        v("CrowdsTransform", CrowdsTransform);
        v("Panel", Panel);
        v("Icon", Icon);
    }

protected:
    /// Takes the customers active under CrowdsTransform as the group and turns each to a random heading.
    void Awake() override;
    /// Listens to Destroyer::OnCrowdDestroyed while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Ends the onboarding at once when it is already done; starts the hint's tweens.
    void Start() override;

private:
    /// Counts a leaving customer of the group down; five or fewer left end the onboarding.
    void TryRemoveCrowd(Crowd& toRemove);
    /// Switches the wave manager on and this component off.
    void OnBoardingDone();

    /// Whose scene object starts the waves when it is switched on.
    engine::Ref<::CrowdSpawnerManager> CrowdSpawnerManager;
    /// The parent of the tutorial customers.
    engine::Ref<engine::Transform> CrowdsTransform;
    /// The hint panel, shrunk away 7 s after the start.
    engine::Ref<engine::Transform> Panel;
    /// The hint icon, pulsing as long as the scene lives.
    engine::Ref<engine::Transform> Icon;

    /// The tutorial customers that have not left yet.
    std::vector<engine::Ref<Crowd>> _crowds;
};
