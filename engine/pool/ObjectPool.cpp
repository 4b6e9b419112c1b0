/*
 * Recycles template instances through two maps: _free stacks the waiting objects by template, and
 * _instances records, by instance id, whether an object is out and how many times it has been
 * spawned. A spawn pops the stack first and instantiates only when no usable object is left there.
 * A despawn with a delay waits in _delayed until OnLateUpdate finds it due, and the Life it noted
 * then decides whether it still applies.
 */
#include "engine/pool/ObjectPool.h"

namespace engine {

GameObject* ObjectPool::Reuse(const TemplateRef<>& source) {
    auto it = _free.find(source.Get());
    if (it == _free.end())
        return nullptr;
    auto& objects = it->second.Objects;
    while (!objects.empty()) {
        GameObject* object = objects.back().Get();
        objects.pop_back();
        if (object == nullptr)
            continue; // destroyed while pooled (its scene unloaded)
        auto found = _instances.find(object->InstanceId());
        if (found == _instances.end())
            continue;
        found->second.Out = true;
        // Makes delayed despawns from the previous use stale: one queued at Life 1 no longer
        // matches once this raises it to 2.
        ++found->second.Life;
        return object;
    }
    return nullptr;
}

GameObject& ObjectPool::Track(const TemplateRef<>& source, GameObject& created) {
    _instances[created.InstanceId()] = Instance{Ref<GameObject>(created), source.Get(), 1, true};
    Free& free = _free[source.Get()];
    // Holding the template keeps its address from being reused by another one, which matters
    // because _free and Instance::Source identify templates by raw pointer.
    if (!free.Keep)
        free.Keep = source.Shared();
    return created;
}

GameObject& ObjectPool::Spawn(const TemplateRef<>& source, Vector3 position, Quaternion rotation) {
    if (!source)
        throw ArgumentException("The template you want to spawn is null.");
    if (GameObject* object = Reuse(source)) {
        // Placed before it is activated, so that its OnEnable sees where it is.
        Transform& t = object->GetTransform();
        // The object may still hang under the parent of its last use, so it is detached before the
        // world pose is set.
        t.SetParent(nullptr, false);
        t.SetPositionAndRotation(position, rotation);
        t.SetLocalScale(source->Root().Scale);
        object->SetActive(true);
        return *object;
    }
    return Track(source, Instantiate(source, position, rotation));
}

GameObject& ObjectPool::Spawn(const TemplateRef<>& source, Transform& parent) {
    if (!source)
        throw ArgumentException("The template you want to spawn is null.");
    if (GameObject* object = Reuse(source)) {
        const ObjectData& root = source->Root();
        Transform& t = object->GetTransform();
        t.SetParent(&parent, false);
        t.SetLocalPosition(root.Position);
        t.SetLocalRotation(Quaternion::Euler(root.Rotation));
        t.SetLocalScale(root.Scale);
        object->SetActive(true);
        return *object;
    }
    return Track(source, Instantiate(source, &parent, false));
}

void ObjectPool::Despawn(GameObject& object, float delay) {
    if (object.IsDestroyed())
        return;
    auto it = _instances.find(object.InstanceId());
    const bool pooled = it != _instances.end();
    if (delay > 0) {
        // The current Life is noted now and compared when the delay is over. A delay of zero or
        // less skips the queue.
        _delayed.push_back({Ref<GameObject>(object), object.InstanceId(), pooled ? it->second.Life : 0,
                            _engine.GetTime().Time + delay, pooled});
        return;
    }
    if (!pooled) {
        Object::Destroy(object);
        return;
    }
    DespawnNow(object, it->second);
}

void ObjectPool::DespawnNow(GameObject& object, Instance& instance) {
    // A second despawn stops here; otherwise the object would be stacked twice and handed to two
    // spawns.
    if (!instance.Out)
        return;
    instance.Out = false;
    _free[instance.Source].Objects.emplace_back(object);
    object.SetActive(false);
}

void ObjectPool::OnLateUpdate(float) {
    if (_delayed.empty())
        return;
    const double now = _engine.GetTime().Time;
    _due.clear();
    // Due entries move to _due before any is handled, since callbacks run by a despawn may queue
    // more in _delayed during the walk.
    std::erase_if(_delayed, [&](const Delayed& d) {
        if (d.At > now)
            return false;
        _due.push_back(d);
        return true;
    });
    for (const Delayed& d : _due) {
        GameObject* object = d.Object.Get();
        if (object == nullptr)
            continue;
        if (!d.Pooled) {
            Object::Destroy(object);
            continue;
        }
        auto it = _instances.find(d.Id);
        if (it != _instances.end() && it->second.Life == d.Life)
            DespawnNow(*object, it->second);
    }
    _due.clear();
}

void ObjectPool::OnSceneLoaded(Scene&) {
    std::erase_if(_instances, [](const auto& entry) { return !entry.second.Object; });
    for (auto& [source, free] : _free)
        std::erase_if(free.Objects, [](const Ref<GameObject>& r) { return !r; });
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    auto it = _instances.find(object.InstanceId());
    return it != _instances.end() && it->second.Out && !object.IsDestroyed();
}

int ObjectPool::FreeCount(const TemplateRef<>& source) const {
    auto it = _free.find(source.Get());
    if (it == _free.end())
        return 0;
    int count = 0;
    // Handles of destroyed objects can linger until a spawn pops them or a scene loads, so only
    // live ones count.
    for (const auto& r : it->second.Objects)
        count += r ? 1 : 0;
    return count;
}

} // namespace engine
