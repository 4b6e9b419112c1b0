// Makes an obstacle invisible at run time: the mesh renderers on its object and on its active descendants
// are switched off once, when it is created. Colliders, navigation obstacles and everything else stay.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

class Obstacles : public engine::Component {
protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
};
