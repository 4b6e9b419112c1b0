/*
 * Registers the material and sprite as asset types, and the concrete renderers, cameras and camera
 * brain as component types, each under a string name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"

namespace engine {

void RegisterRenderTypes() {
    AssetTypes::Register<Material>("Material");
    AssetTypes::Register<Sprite>("Sprite");
    // The string is separate from the C++ class name, so renaming a class does not by itself
    // change the registered name. PrimitiveMeshRenderer is not listed because it is abstract and
    // cannot be instantiated.
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    ComponentTypes::Register<TrailRenderer>("TrailRenderer");
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<VirtualCamera>("VirtualCamera");
    ComponentTypes::Register<CameraBrain>("CameraBrain");
}

} // namespace engine
