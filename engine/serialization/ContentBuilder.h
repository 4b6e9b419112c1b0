// Content internals: reading object entries from JSON, and building object trees from them.
#pragma once

#include "engine/core/World.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/JsonReader.h"

#include <memory>

#include <string>
#include <vector>

namespace engine::content {

/// Reads one object entry; ContentException naming `file`, the entry's path and the member.
ObjectData ParseObject(const nlohmann::ordered_json& entry, const std::string& file,
                       const std::string& parentPath, Content& content);

/// What content tells of an error in a callback of `context`: the component's registered type, the file its
/// object was built from, and for a null reference the references left unset (for an index error, the lists
/// left empty).
ErrorContext DescribeError(const Object& context, const std::exception& error);

/// Builds object trees inside the caller's activation batch, then applies the component fields once every
/// object exists, so that references between them resolve. On failure DestroyBuilt() removes every object
/// it made; none of them has had a callback.
class TreeBuilder {
public:
    explicit TreeBuilder(Content& content) : _content(content) {}

    /// A new scope (a scene's top level, or one template instance) to which the next roots belong.
    int NewScope();
    /// Builds one entry of `file` under `parent` (nullptr: a root of the active scene) in scope `scope`.
    GameObject& Build(const ObjectData& data, Transform* parent, int scope, const std::string& file);
    /// Applies every component's fields; ContentException on the first bad one.
    void ApplyFields();
    void DestroyBuilt();

    struct Node {
        const std::string* Name;
        Ref<GameObject> Object;
        std::vector<Node> Children;
    };

private:
    struct Pending {
        Component* Target;
        const ComponentData* Data;
        int Scope;
        std::string File;
        std::string ObjectPath;
    };
    Node BuildNode(const ObjectData& data, Transform* parent, int scope, const std::string& file,
                   const std::string& path);

    Content& _content;
    std::vector<std::vector<Node>> _scopes;
    std::vector<Pending> _pending;
    std::vector<Ref<GameObject>> _built; // roots, to destroy on failure
};

} // namespace engine::content
