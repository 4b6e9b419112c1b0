/*
 * Converts placements between local and world space and moves scene objects around the hierarchy.
 * World values are worked out on each call by walking up the parent chain, so a moved parent shows
 * at once in its children. The sibling operations work on the owning child and root lists of
 * GameObject and Scene, while _parent repeats the object's parent link for the placement math.
 * SetParent changes both links together, before it restores the world placement and reports an
 * activity change to World.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Vector3 Transform::PositionUnderParent() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPositionUnderParent(Vector3 world) {
    const Transform* parent = Parent();
    _localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::RotationUnderParent() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * _localRotation : _localRotation;
}

// World rotation is parent times local, so the parent's inverse goes on the left; quaternion
// products do not commute. Normalizing keeps rounding errors from building up.
void Transform::SetRotationUnderParent(Quaternion world) {
    const Transform* parent = Parent();
    _localRotation = parent != nullptr ? (parent->Rotation().Inverse() * world).Normalized() : world;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies axis by axis and ignores rotation: local 3 under a parent of 2 gives 6.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

// Scales, rotates, then offsets, and hands the result to the parent as a point in its space: with
// position 5, scale 2 and no rotation, x = 1 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, so the parents' steps come off first: 7 less position
// 5 is 2, and divided by scale 2 is 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 p = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = _localRotation.Inverse() * (p - _localPosition);
    // An axis scaled to zero has lost its coordinate; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 direction = worldPoint - Position();
    if (direction.SqrMagnitude() > 0)
        SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    GameObject* newParent = parent != nullptr ? &parent->GetGameObject() : nullptr;
    if (newParent == self._parent)
        return;
    // Tested before anything moves, so a refused call leaves the hierarchy untouched. A cycle
    // would make the walks up the parents endless.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this)))
        throw ArgumentException("Cannot parent '" + self.Name() + "' under itself or one of its children");

    // Read while the old parent is still linked; after the relink the same calls would answer for
    // the new one.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    // Take the owning pointer out of the old place.
    std::shared_ptr<GameObject> owner;
    Scene* scene = self.GetScene();
    if (self._parent != nullptr) {
        auto& siblings = self._parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &self; });
        // The list holds the owning pointer, so it is moved out before the erase, which could
        // otherwise destroy the object.
        owner = std::move(*it);
        siblings.erase(it);
    } else if (self._scene != nullptr) {
        auto& roots = self._scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& c) { return c.get() == &self; });
        owner = std::move(*it);
        roots.erase(it);
        self._scene = nullptr;
    }

    self._parent = newParent;
    _parent = parent;
    if (newParent != nullptr) {
        newParent->_children.push_back(std::move(owner));
    } else {
        Scene& target = scene != nullptr ? *scene : Engine::Current().Scenes().ActiveScene();
        self._scene = &target;
        target._roots.push_back(std::move(owner));
    }

    // The setters already convert through the new parent here. A world scale of 6 under a parent
    // scale of 2 gives local 3; a parent axis of 0 gives 0.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }

    // Callbacks run only when the inherited activity changed, and last, once links and placement
    // are settled.
    const bool isActive = self.ActiveInHierarchy();
    World& world = Engine::Current().GetWorld();
    if (wasActive && !isActive) {
        // Deactivation callbacks need the object seen as active; the move already happened, so run them
        // through the world directly.
        world.Deactivated(self);
    } else if (!wasActive && isActive) {
        world.Activated(self);
    }
}

int Transform::ChildCount() const {
    return static_cast<int>(GetGameObject().Children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = GetGameObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw IndexOutOfRangeException("Transform child out of bounds");
    return children[static_cast<std::size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = GetGameObject();
    // With neither parent nor scene, the object's own child list stands in; an object is not its
    // own child, so the result is 0.
    const auto& list = self._parent != nullptr  ? self._parent->_children
                       : self._scene != nullptr ? self._scene->_roots
                                                : self._children;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = GetGameObject();
    auto* list = self._parent != nullptr  ? &self._parent->_children
                 : self._scene != nullptr ? &self._scene->_roots
                                          : nullptr;
    if (list == nullptr)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& c) { return c.get() == &self; });
    auto owner = std::move(*it);
    list->erase(it);
    // The index counts places after the removal: moving A of A, B, C to 1 gives B, A, C. Larger
    // values are clamped to the end, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owner));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : GetGameObject().Children())
        if (child->Name() == name)
            return &child->GetTransform();
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent())
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return *t;
}

} // namespace engine
