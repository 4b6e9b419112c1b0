/*
 * Links a component to its game object and the running engine. Enabled changes are reported to the
 * world, and routines are started in the engine's scheduler with this component as owner. Both
 * need the game object: without one, the flag is only stored and no routine starts.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::Component() = default;

Component::~Component() = default;

const std::string& Component::Name() const {
    // Static because a reference is returned: the text must outlive the call.
    static const std::string detached = "(detached component)";
    return _gameObject != nullptr ? _gameObject->Name() : detached;
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    // Stored before the world is told, so code run by that call already sees the new value.
    _enabled = enabled;
    if (_gameObject == nullptr || _destroyed)
        return;
    World& world = Engine::Current().GetWorld();
    if (enabled)
        world.ComponentEnabled(*this);
    else
        world.ComponentDisabled(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

Coroutine Component::StartCoroutine(std::shared_ptr<IRoutine> routine) {
    // The enabled flag is not tested: a disabled component on an active object can still start
    // routines.
    if (_gameObject == nullptr || !_gameObject->ActiveInHierarchy() || _destroyed) {
        Log::Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

Coroutine Component::StartCoroutine(Routine routine) {
    return StartCoroutine(std::make_shared<Routine>(std::move(routine)));
}

void Component::StopCoroutine(const Coroutine& routine) {
    Engine::Current().Routines().Stop(routine);
}

void Component::StopAllCoroutines() {
    Engine::Current().Routines().StopAll(*this);
}

CancellationToken Component::GetCancellationTokenOnDestroy() {
    return _destroySource.Token();
}

} // namespace engine
