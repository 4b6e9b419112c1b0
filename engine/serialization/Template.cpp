/*
 * Turns a template's stored object tree into live scene objects. The three Instantiate overloads
 * share Build and differ only in the placement callback, which runs on the new root after the tree
 * exists and before its fields are applied.
 */
#include "engine/serialization/Template.h"

#include "engine/core/World.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/ContentBuilder.h"

namespace engine {

Template::Template(std::string name, std::string file, ObjectData root)
    : _name(std::move(name)), _file(std::move(file)), _root(std::move(root)) {}

namespace {

template <class Place>
GameObject& Build(const TemplateRef<>& source, Transform* parent, Place&& place) {
    if (!source)
        throw ArgumentException("The template you want to instantiate is null.");
    const Template& t = *source;
    Content& content = Content::Current();
    // Declared outside the try, so on a failure DestroyBuilt runs while the batch is still open.
    ActivationBatch batch; // Awake and OnEnable of the whole tree run when it ends, before returning
    content::TreeBuilder builder(content);
    try {
        GameObject& root = builder.Build(t.Root(), parent, builder.NewScope(), t.File());
        place(root.GetTransform());
        root.SetName(root.Name() + "(Clone)");
        builder.ApplyFields();
        return root;
    } catch (...) {
        builder.DestroyBuilt();
        throw;
    }
}

} // namespace

GameObject& Instantiate(const TemplateRef<>& source) {
    return Build(source, nullptr, [](Transform&) {});
}

GameObject& Instantiate(const TemplateRef<>& source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Build(source, parent, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

GameObject& Instantiate(const TemplateRef<>& source, Transform* parent, bool worldPositionStays) {
    return Build(source, parent, [&](Transform& t) {
        // Without a parent, local and world placement coincide, so nothing needs moving. With one,
        // the stored position and Euler rotation are reapplied as world values; scale is left as
        // built.
        if (worldPositionStays && parent != nullptr) {
            const ObjectData& root = source->Root();
            t.SetPositionAndRotation(root.Position, Quaternion::Euler(root.Rotation));
        }
    });
}

} // namespace engine
