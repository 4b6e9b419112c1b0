// A listener on the static crowd events that records whom each raise carried, subscribed while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "game/crowd/Crowd.h"

#include <functional>
#include <vector>

namespace crowdtest {

class CrowdListener : public engine::Component {
public:
    /// Set before the object is enabled.
    engine::Multicast<Crowd&>* Event = nullptr;
    /// Called with each customer, after it is recorded.
    std::function<void(Crowd&)> Then;
    std::vector<engine::Ref<Crowd>> Seen;

    void Heard(Crowd& crowd) {
        Seen.emplace_back(crowd);
        if (Then)
            Then(crowd);
    }

protected:
    void OnEnable() override {
        if (Event != nullptr)
            Event->Subscribe(this, &CrowdListener::Heard);
    }
    void OnDisable() override {
        if (Event != nullptr)
            Event->Unsubscribe(this, &CrowdListener::Heard);
    }
};

/// A listener on `event`, on an object of its own.
inline CrowdListener& Listen(engine::Multicast<Crowd&>& event, const char* name = "Listener") {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.SetActive(false);
    CrowdListener& listener = object.AddComponent<CrowdListener>();
    listener.Event = &event;
    object.SetActive(true);
    return listener;
}

} // namespace crowdtest
