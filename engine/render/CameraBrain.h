// Sits on a camera's object and moves it, after the frame's updates and tweens, to the pose of the live
// virtual camera (RenderSystem::LiveVirtualCamera). With no virtual camera it leaves the camera alone.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    /// The virtual camera applied last, or nullptr.
    VirtualCamera* ActiveVirtualCamera() const;
    /// Takes the pose of the live virtual camera now (the RenderSystem calls this each frame).
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> _active;
};

} // namespace engine
