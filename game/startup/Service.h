// Base of a scene service: registered under T in ServiceLocator while the component is enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/startup/ServiceLocator.h"

template <class T>
class Service : public engine::Component {
public:
    Service() = default;

protected:
    /// Registers this component as the T service.
    void OnEnable() override { ServiceLocator::RegisterService<T>(static_cast<T&>(*this)); }
    /// Removes the T entry.
    void OnDisable() override { ServiceLocator::UnRegisterService<T>(); }
};
