// A camera placement that competes for the view: of the enabled virtual cameras on active objects, the one
// with the highest priority gives its world position and rotation to every CameraBrain (equal priorities:
// the one enabled most recently wins).
#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/Reflection.h"

#include <cstdint>

namespace engine {

class VirtualCamera : public Component {
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    /// Orders enables: larger means enabled later.
    std::uint64_t ActivationStamp() const { return _stamp; }

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Reflect(FieldVisitor& v) { v("Priority", _priority); }

private:
    int _priority = 10;
    std::uint64_t _stamp = 0;
};

} // namespace engine
