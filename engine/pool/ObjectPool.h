// The object pool: spawns template instances, takes them back deactivated, and hands a taken-back instance
// out again (its OnEnable runs again) before it instantiates a new one.
//
//   Crowd& c = Pool::Spawn(CrowdTemplate, position, Quaternion::Identity());
//   Pool::Despawn(c, 2.5f);  // deactivated 2.5 s of game time from now
#pragma once

#include "engine/core/Engine.h"
#include "engine/serialization/Template.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class ObjectPool : public EngineSystem {
public:
    explicit ObjectPool(Engine& engine) : _engine(engine) {}

    /// An instance at a world position and rotation, with no parent.
    GameObject& Spawn(const TemplateRef<>& source, Vector3 position, Quaternion rotation);
    /// An instance under `parent` with the template's local placement (no world placement kept).
    GameObject& Spawn(const TemplateRef<>& source, Transform& parent);
    /// Deactivates a spawned instance (after `delay` seconds of game time; 0: at once) and keeps it for a
    /// later spawn. An object the pool did not spawn is destroyed instead. Despawning an instance that is
    /// already in the pool does nothing; a delayed despawn is dropped when the instance was despawned and
    /// spawned again in between.
    void Despawn(GameObject& object, float delay = 0);

    /// True while `object` is out of the pool (spawned and not yet despawned).
    bool IsSpawned(const GameObject& object) const;
    /// Instances of `source` waiting in the pool.
    int FreeCount(const TemplateRef<>& source) const;

    void OnLateUpdate(float deltaTime) override;
    /// Forgets instances that went with the previous scene.
    void OnSceneLoaded(Scene& scene) override;

private:
    struct Instance {
        Ref<GameObject> Object;
        const Template* Source;
        std::uint32_t Life = 0; // counts spawns
        bool Out = true;
    };
    struct Free {
        std::shared_ptr<const Template> Keep;
        std::vector<Ref<GameObject>> Objects;
    };
    struct Delayed {
        Ref<GameObject> Object;
        std::uint64_t Id;
        std::uint32_t Life;
        double At;
        bool Pooled;
    };
    GameObject* Reuse(const TemplateRef<>& source);
    GameObject& Track(const TemplateRef<>& source, GameObject& created);
    void DespawnNow(GameObject& object, Instance& instance);

    Engine& _engine;
    std::unordered_map<const Template*, Free> _free;
    std::unordered_map<std::uint64_t, Instance> _instances; // by instance id
    std::vector<Delayed> _delayed;
    std::vector<Delayed> _due;
};

/// Static access to the running engine's pool.
class Pool {
public:
    static GameObject& Spawn(const TemplateRef<>& source, Vector3 position, Quaternion rotation) {
        return Get().Spawn(source, position, rotation);
    }
    static GameObject& Spawn(const TemplateRef<>& source, Transform& parent) {
        return Get().Spawn(source, parent);
    }
    /// The same, answering the root's T.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Spawn(const TemplateRef<T>& source, Vector3 position, Quaternion rotation) {
        return *Get().Spawn(TemplateRef<>(source), position, rotation).template GetComponent<T>();
    }
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Spawn(const TemplateRef<T>& source, Transform& parent) {
        return *Get().Spawn(TemplateRef<>(source), parent).template GetComponent<T>();
    }
    static void Despawn(GameObject& object, float delay = 0) { Get().Despawn(object, delay); }
    static void Despawn(Component& component, float delay = 0) {
        Get().Despawn(component.GetGameObject(), delay);
    }

    static ObjectPool& Get() { return Engine::Current().GetSystem<ObjectPool>(); }
};

} // namespace engine
