/*
 * Numbers objects from one process-wide counter starting at 1 and queues destruction with the
 * current engine's World.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

void Object::Destroy(Object* object) {
    if (object == nullptr || object->_destroyed)
        return;
    Engine::Current().GetWorld().QueueDestroy(*object);
}

} // namespace engine
