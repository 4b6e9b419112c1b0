/*
 * Builds scene objects, links them into a tree and reports changes of their active state to the
 * World. A root is owned by its scene's _roots and a child by its parent's _children, while
 * _parent, _scene and _transform are plain pointers that own nothing. Create and Attach finish the
 * links before they call World::Activated, so callbacks see a complete object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

const std::string& GameObject::SourceFile() const {
    // Static, so the returned reference stays valid when there is no source file.
    static const std::string none;
    return _sourceFile ? *_sourceFile : none;
}

GameObject::~GameObject() {
    // Components are shared and may outlive this object, so their back pointers are cleared rather
    // than left dangling.
    for (auto& c : _components)
        c->_gameObject = nullptr;
    if (_transform != nullptr) {
        _transform->_parent = nullptr;
        _transform->_orphaned = true;
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    auto object = std::make_shared<GameObject>(std::move(name));
    GameObject& ref = *object;
    auto transform = std::make_shared<Transform>();
    transform->_gameObject = &ref;
    transform->_wantsUpdate = false;
    ref._transform = transform.get();
    ref._components.push_back(std::move(transform));
    if (parent != nullptr) {
        GameObject& parentObject = parent->GetGameObject();
        ref._parent = &parentObject;
        ref._transform->_parent = parent;
        // Only roots get a _scene; for a child it stays null and GetScene climbs to the root.
        parentObject._children.push_back(std::move(object));
    } else {
        engine.GetWorld().AddRoot(ref, std::move(object), engine.Scenes().ActiveScene());
    }
    if (ref.ActiveInHierarchy())
        engine.GetWorld().Activated(ref);
    return ref;
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    // Works on the root, so passing a child moves its whole tree.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    Scene& persistent = Engine::Current().Scenes().PersistentScene();
    Scene* from = root._scene;
    if (from == nullptr || from == &persistent)
        return;
    auto it =
        std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& r) { return r.get() == &root; });
    if (it == from->_roots.end())
        return;
    // Ownership is taken out before the erase, which then drops only an empty pointer; erasing
    // first could destroy the object.
    auto owner = std::move(*it);
    from->_roots.erase(it);
    root._scene = &persistent;
    persistent._roots.push_back(std::move(owner));
}

bool GameObject::ActiveInHierarchy() const {
    // One cleared flag on the way up is enough: a child with its own flag set under an inactive
    // parent gives false.
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
        if (!o->_activeSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) {
        _activeSelf = active;
        return;
    }
    const bool parentActive = _parent == nullptr || _parent->ActiveInHierarchy();
    World& world = Engine::Current().GetWorld();
    // Set before the World is told, so ActiveInHierarchy already gives the new answer during
    // callbacks. Under an inactive parent only the flag changes, since the effective state stays
    // inactive.
    _activeSelf = active;
    if (!parentActive)
        return;
    if (active)
        world.Activated(*this);
    else
        world.Deactivated(*this);
}

Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->_parent != nullptr)
        o = o->_parent;
    return o->_scene;
}

Component& GameObject::AddComponent(std::shared_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (_destroyed)
        throw InvalidOperationException("Cannot add a component to the destroyed object '" + _name + "'");
    component->_gameObject = this;
    _components.push_back(std::move(component));
    // On an inactive object the component is only stored; the World hears of it when the object
    // becomes active.
    if (ActiveInHierarchy())
        Engine::Current().GetWorld().Activated(*this);
}

} // namespace engine
