// Placement of a scene object: local position, rotation and scale under an optional parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <string_view>

namespace engine {

class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { _localRotation = q; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }

    /// World position, rotation and scale; a root's position and rotation are its local ones.
    Vector3 Position() const { return IsRoot() ? _localPosition : PositionUnderParent(); }
    void SetPosition(Vector3 world) {
        if (IsRoot())
            _localPosition = world;
        else
            SetPositionUnderParent(world);
    }
    Quaternion Rotation() const { return IsRoot() ? _localRotation : RotationUnderParent(); }
    void SetRotation(Quaternion world) {
        if (IsRoot())
            _localRotation = world;
        else
            SetRotationUnderParent(world);
    }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    /// Local point to world, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    /// Turns the forward axis towards a world point.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
    void Translate(Vector3 world) { SetPosition(Position() + world); }

    /// The parent transform, or nullptr for a root; NullReferenceException once its object is gone.
    Transform* Parent() const {
        if (_orphaned)
            throw NullReferenceException();
        return _parent;
    }
    /// Moves under `parent` (nullptr: to the scene's roots), keeping the world placement when
    /// `worldPositionStays`. Parenting under itself or a descendant raises ArgumentException.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    /// The child at `index` in sibling order; IndexOutOfRangeException outside.
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// The first direct child with this name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class GameObject;
    friend class World;

    /// No parent, and an object still there (a gone object's placement raises, through Parent()).
    bool IsRoot() const { return _parent == nullptr && !_orphaned; }
    Vector3 PositionUnderParent() const;
    void SetPositionUnderParent(Vector3 world);
    Quaternion RotationUnderParent() const;
    void SetRotationUnderParent(Quaternion world);

    // The parent's transform, kept with the placement (the object's parent is the truth): passes over many
    // transforms read both from one place.
    Transform* _parent = nullptr;
    bool _orphaned = false; // its object is gone
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale = Vector3::One();
};

} // namespace engine
