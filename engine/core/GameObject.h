// A named scene object with an active flag, a layer, a tag, one Transform and ordered components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// Creates an active scene object, as a root of the active scene or under `parent`. Its components'
    /// Awake and OnEnable run as they are added (or when an activation batch ends, see ActivationBatch).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() const { return *_transform; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// The content file (scene or template) the object was built from, for error reports; empty for an
    /// object made in code.
    const std::string& SourceFile() const;
    void SetSourceFile(std::shared_ptr<const std::string> file) { _sourceFile = std::move(file); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activation runs Awake (first time) and OnEnable of the object and its newly active descendants
    /// before it returns; deactivation runs OnDisable in hierarchy order and stops their routines.
    void SetActive(bool active);
    /// The scene whose roots hold this object's root.
    Scene* GetScene() const;

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds an already constructed component (content loading uses this).
    Component& AddComponent(std::shared_ptr<Component> component);

    /// The first component of type T on this object, or nullptr. Destroyed components are skipped.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->IsDestroyed())
                found.push_back(t);
        return found;
    }
    /// This object first, then its descendants depth-first; inactive ones only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>())
                found.push_back(t);
            return true;
        });
        return found;
    }
    /// This object first, then its ancestors; inactive ones only with `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o != nullptr; o = o->ParentObject())
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

    /// The parent's object, or nullptr for a root.
    GameObject* ParentObject() const { return _parent; }
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return _children; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    void Attach(std::shared_ptr<Component> component);
    /// Calls `visit` on this object and its descendants in pre-order while it returns true.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy())
            return true;
        return VisitBelow(includeInactive, visit);
    }
    /// VisitHierarchy below an object that is visited: a child of an active object is active when its own
    /// flag is set.
    template <class F>
    bool VisitBelow(bool includeInactive, F& visit) const {
        if (!visit(*this))
            return false;
        for (const auto& child : _children)
            if ((includeInactive || child->_activeSelf) && !child->VisitBelow(includeInactive, visit))
                return false;
        return true;
    }

    std::string _name;
    std::string _tag = "Untagged";
    std::shared_ptr<const std::string> _sourceFile;
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyQueued = false;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr; // set on roots
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<std::shared_ptr<GameObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
