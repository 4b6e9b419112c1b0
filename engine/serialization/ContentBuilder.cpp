/*
 * Turns JSON object entries into live object trees in three steps. ParseObject checks an entry and
 * makes plain ObjectData, TreeBuilder::Build creates the objects and components from it, and
 * ApplyFields then fills in the component fields, when every object a path may name exists.
 * Between the last two steps the builder keeps a tree of named nodes for each scope and a list of
 * components still waiting for their fields. Both hold pointers into the ObjectData, so that data
 * must stay alive and unmoved until ApplyFields returns. If a step throws, DestroyBuilt takes down
 * the recorded roots. DescribeError stands apart and words the content details of an error raised
 * in a callback.
 */
#include "engine/serialization/ContentBuilder.h"

#include "engine/serialization/JsonReader.h"

#include <optional>

namespace engine {

// The base class is initialised before the members, so the message is put together from the
// parameters before they are moved from. Empty parts drop out: a full message reads "Boot.json:
// object 'Shop/BuyPoint', field 'Layer': a layer is a number from 0 to 31", a file-level one just
// "Boot.json: reason".
ContentException::ContentException(std::string file, std::string objectPath, std::string field,
                                   std::string reason)
    : FormatException(file + (objectPath.empty() ? "" : ": object '" + objectPath + "'") +
                      (field.empty() ? "" : ", field '" + field + "'") + ": " + reason),
      _file(std::move(file)), _objectPath(std::move(objectPath)), _field(std::move(field)),
      _reason(std::move(reason)) {}

namespace content {

namespace {

using Json = nlohmann::ordered_json;

// Reads one member into target and turns a JsonException into a ContentException that carries the
// file, the object path and the member's full name. Records are read directly, anything else
// through a wrapper record.
template <class T>
void ReadMember(const Json& value, T& target, const std::string& file, const std::string& path,
                const std::string& member) {
    try {
        JsonReadOptions options;
        options.RejectUnknownMembers = true;
        if constexpr (HasReflectMember<T> || ValueRecord<T>) {
            if (!value.is_object())
                throw JsonException("", "expected an object (" + TypeNameOf<T>() + ")");
            ReadJsonValue(value, MakeField(target), options);
        } else {
            // Scalars go through a one-field record so that the reader's type rules apply.
            struct Holder {
                // A pointer, so that the reader writes straight into the caller's target and
                // nothing has to be copied back.
                T* Value;
                void Reflect(FieldVisitor& v) { v("value", *Value); }
            } holder{&target};
            Json wrapped = Json::object();
            wrapped["value"] = value;
            ReadJsonValue(wrapped, MakeField(holder), options);
        }
    } catch (const JsonException& e) {
        // The reader's member path is relative to what it was given. For a wrapped scalar it
        // starts with the wrapper's own "value", which is cut off: "value" adds nothing and
        // "value[1]" adds "[1]". For a record a path such as "x" is joined with a dot, giving
        // "Position.x".
        std::string field = member;
        if (!e.Member().empty() && e.Member() != "value")
            field += e.Member().starts_with("value") ? e.Member().substr(5) : "." + e.Member();
        throw ContentException(file, path, field, e.Reason());
    }
}

// A top-level name stands alone, without a leading slash: "" and "Shop" give "Shop", then "Shop"
// and "BuyPoint" give "Shop/BuyPoint".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

} // namespace

// Calls itself for Children, passing its own path down so that errors name the nested object.
// Naming a template makes content load it during the parse, so an error thrown from here may
// concern another file.
ObjectData ParseObject(const Json& entry, const std::string& file, const std::string& parentPath,
                       Content& content) {
    if (!entry.is_object())
        throw ContentException(file, parentPath, "", "an object entry must be a JSON object");
    ObjectData data;
    // A member given twice takes its last value here too (each must still fit); the name and the template
    // come first, since the rest depends on them.
    std::optional<std::string> templateName, name;
    // The object's own path is not known until its name is, so errors in these two members are
    // reported against the parent's path.
    for (const auto& [key, value] : entry.items())
        if (key == "Template" || key == "Name")
            ReadMember(value, (key == "Template" ? templateName : name).emplace(), file, parentPath, key);
    if (templateName) {
        auto instance = content.FindTemplate(*templateName);
        if (!instance)
            throw ContentException(file, parentPath, "Template", "no template named '" + *templateName + "'");
        // Copying the template's root supplies the default for whatever the entry leaves out: an
        // entry with only a Name keeps the root's position, rotation, scale and active flag.
        // Components and children are dropped because BuildNode takes them from the template
        // itself through Instance.
        data = instance->Root();
        data.Components.clear();
        data.Children.clear();
        data.Instance = instance;
    }
    if (name)
        data.Name = std::move(*name);
    const std::string path = JoinPath(parentPath, data.Name);
    // A slash in a name would make the object unreachable, since FindObject splits paths at each
    // one.
    if (data.Name.find('/') != std::string::npos)
        throw ContentException(file, path, "Name", "a name must not contain '/'");

    for (const auto& [key, value] : entry.items()) {
        if (key == "Template" || key == "Name")
            continue;
        // The order of the branches matters. The members an instance may override come before the
        // test of data.Instance, so for an instance every other member, known or not, ends in that
        // error.
        if (key == "Active")
            ReadMember(value, data.Active, file, path, key);
        else if (key == "Position")
            ReadMember(value, data.Position, file, path, key);
        else if (key == "Rotation")
            ReadMember(value, data.Rotation, file, path, key);
        else if (key == "Scale")
            ReadMember(value, data.Scale, file, path, key);
        else if (data.Instance)
            throw ContentException(
                file, path, key, "a template instance takes only Name, Active, Position, Rotation and Scale");
        else if (key == "Layer") {
            ReadMember(value, data.Layer, file, path, key);
            if (data.Layer < 0 || data.Layer > 31)
                throw ContentException(file, path, key, "a layer is a number from 0 to 31");
        } else if (key == "Tag")
            ReadMember(value, data.Tag, file, path, key);
        else if (key == "Components") {
            // Clearing first lets a repeated member replace the earlier list instead of adding to
            // it, though the earlier one has already been checked in full. Children below does the
            // same.
            data.Components.clear();
            if (!value.is_array())
                throw ContentException(file, path, key, "expected a list of components");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& c = value[i];
                const std::string field = "Components[" + std::to_string(i) + "]";
                if (!c.is_object())
                    throw ContentException(file, path, field, "expected an object with \"Type\"");
                ComponentData component;
                for (const auto& [ckey, cvalue] : c.items()) {
                    if (ckey == "Type")
                        ReadMember(cvalue, component.Type, file, path, field + ".Type");
                    else if (ckey == "Enabled")
                        ReadMember(cvalue, component.Enabled, file, path, field + ".Enabled");
                    else if (ckey == "Fields") {
                        if (!cvalue.is_object())
                            throw ContentException(file, path, field + ".Fields", "expected an object");
                        // Kept as raw JSON. The component does not exist yet, its Type may come
                        // later in the entry, and references can only be resolved once the objects
                        // are built.
                        component.Fields = cvalue;
                    } else
                        throw ContentException(file, path, field + "." + ckey, "unknown member");
                }
                if (component.Type.empty())
                    throw ContentException(file, path, field + ".Type", "missing component type");
                // Looked up while parsing, so an unknown type fails here and BuildNode can use
                // Entry without testing it.
                component.Entry = ComponentTypes::Find(component.Type);
                if (component.Entry == nullptr)
                    throw ContentException(file, path, field + ".Type",
                                           "unknown component type '" + component.Type + "'");
                data.Components.push_back(std::move(component));
            }
        } else if (key == "Children") {
            data.Children.clear();
            if (!value.is_array())
                throw ContentException(file, path, key, "expected a list of objects");
            for (const Json& child : value)
                data.Children.push_back(ParseObject(child, file, path, content));
        } else
            throw ContentException(file, path, key, "unknown member");
    }
    return data;
}

namespace {

// Field access to a component of a registered type.
void ReflectComponent(void* target, FieldVisitor& visitor) {
    ComponentTypes::Reflect(*static_cast<Component*>(target), visitor);
}
std::string ComponentName() {
    return "the component";
}

// Resolves object paths within one scope only, so a reference in a template cannot reach the scene
// around it, nor one in a sibling instance. It holds the roots by reference and must not outlive a
// change to the builder's list of scopes.
class ScopeResolver final : public ReferenceResolver {
public:
    ScopeResolver(const std::vector<TreeBuilder::Node>& roots, Content& content)
        : _roots(roots), _content(content) {}

    // Walks down one level for each path segment: "Shop/BuyPoint" finds Shop among the roots, then
    // BuyPoint among its children. A segment without a match gives nullptr.
    GameObject* FindObject(std::string_view path) override {
        const std::vector<TreeBuilder::Node>* level = &_roots;
        const TreeBuilder::Node* found = nullptr;
        std::string_view rest = path;
        while (true) {
            const std::size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            const TreeBuilder::Node* match = nullptr;
            // The whole level is searched even after a match, so that a second object of that name
            // is noticed. Siblings may share a name as long as no reference goes through it.
            for (const auto& node : *level) {
                if (*node.Name != name)
                    continue;
                if (match != nullptr)
                    throw FormatException("the path '" + std::string(path) +
                                          "' is ambiguous: two objects are named '" + std::string(name) +
                                          "'");
                match = &node;
            }
            if (match == nullptr)
                return nullptr;
            found = match;
            if (slash == std::string_view::npos)
                break;
            rest.remove_prefix(slash + 1);
            level = &match->Children;
        }
        return found->Object.Get();
    }
    std::shared_ptr<const void> FindTemplate(std::string_view name) override {
        return _content.FindTemplate(name);
    }
    std::shared_ptr<const void> FindAsset(std::string_view name, std::type_index type) override {
        return _content.FindAsset(name, type);
    }

private:
    const std::vector<TreeBuilder::Node>& _roots;
    Content& _content;
};

} // namespace

// Scopes are handed out as indices because building a nested instance adds more of them, which can
// move the vector's elements and would leave a reference dangling.
int TreeBuilder::NewScope() {
    _scopes.emplace_back();
    return static_cast<int>(_scopes.size()) - 1;
}

// The scope must come from NewScope. The finished tree is recorded twice: as a Ref for
// DestroyBuilt and as a node for the resolver.
GameObject& TreeBuilder::Build(const ObjectData& data, Transform* parent, int scope,
                               const std::string& file) {
    Node node = BuildNode(data, parent, scope, file, data.Name);
    GameObject& object = *node.Object;
    _built.emplace_back(object);
    _scopes[static_cast<std::size_t>(scope)].push_back(std::move(node));
    return object;
}

// Creates the object, then its components, then its children, and returns the node that describes
// them. The path serves error messages only; lookups go by the node names.
TreeBuilder::Node TreeBuilder::BuildNode(const ObjectData& data, Transform* parent, int scope,
                                         const std::string& file, const std::string& path) {
    if (data.Instance) {
        // Another template's tree, whose own references resolve inside it, from its root's own name.
        const ObjectData& root = data.Instance->Root();
        const int inner = NewScope();
        Node node = BuildNode(root, parent, inner, data.Instance->File(), path);
        // The inner scope gets a copy of the node that still has the root's own name. With a
        // template root "Shop" placed as "ShopEast", the template's own "Shop/BuyPoint" still
        // resolves, while the surrounding file says "ShopEast/BuyPoint".
        _scopes[static_cast<std::size_t>(inner)].push_back(node);
        GameObject& object = *node.Object;
        object.SetName(data.Name);
        // Set whatever its value, since the template's root may have been built inactive and the
        // instance may turn it on.
        object.SetActive(data.Active);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(data.Position);
        t.SetLocalRotation(Quaternion::Euler(data.Rotation));
        t.SetLocalScale(data.Scale);
        // Renames only the node handed to the outer scope; the copy stored above is unaffected.
        node.Name = &data.Name;
        return node;
    }
    GameObject& object = GameObject::Create(data.Name, parent);
    object.SetSourceFile(_content.SharedFileName(file));
    if (!data.Active)
        object.SetActive(false);
    object.SetLayer(data.Layer);
    object.SetTag(data.Tag);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(data.Position);
    t.SetLocalRotation(Quaternion::Euler(data.Rotation));
    t.SetLocalScale(data.Scale);
    for (const ComponentData& c : data.Components) {
        std::shared_ptr<Component> component = c.Entry->Create();
        component->SetEnabled(c.Enabled);
        Component& added = object.AddComponent(std::move(component));
        // Queued with the scope and file it came from, as one builder can hold components from a
        // scene and several templates at once.
        _pending.push_back({&added, &c, scope, file, path});
    }
    Node node{&data.Name, Ref<GameObject>(object), {}};
    for (const ObjectData& child : data.Children)
        node.Children.push_back(BuildNode(child, &t, scope, file, path + "/" + child.Name));
    return node;
}

namespace {

// The names of a component's references that are unset, or of its lists that are empty.
class MissingFields final : public FieldVisitor {
public:
    explicit MissingFields(bool lists) : _lists(lists) {}
    void Visit(std::string_view name, const Field& field, const FormerNames&) override {
        if (const auto* reference = std::get_if<ReferenceAccess>(&field); reference != nullptr && !_lists) {
            if (reference->Ops->IsNull(reference->Target))
                Add(name);
        } else if (const auto* list = std::get_if<ListAccess>(&field); list != nullptr && _lists) {
            if (list->Ops->Size(list->Target) == 0)
                Add(name);
        }
    }
    const std::string& Names() const { return _names; }

private:
    void Add(std::string_view name) { _names += (_names.empty() ? "" : ", ") + std::string(name); }
    bool _lists;
    std::string _names;
};

} // namespace

// Builds a detail such as " (Door in Boot.json; unset: Target, Label)". The field names are only
// gathered for a registered component, and only when the error is a null reference or a bad index.
ErrorContext DescribeError(const Object& context, const std::exception& error) {
    const auto* component = dynamic_cast<const Component*>(&context);
    const GameObject* object = dynamic_cast<const GameObject*>(&context);
    // A destroyed component is not asked for its object, so its description has no source file.
    if (component != nullptr && !component->IsDestroyed())
        object = &component->GetGameObject();
    ErrorContext described;
    if (object != nullptr)
        described.Source = object->SourceFile();
    const ComponentTypes::Entry* entry = component != nullptr ? ComponentTypes::Of(*component) : nullptr;
    std::string missing;
    const bool nullReference = dynamic_cast<const NullReferenceException*>(&error) != nullptr;
    const bool badIndex = dynamic_cast<const IndexOutOfRangeException*>(&error) != nullptr;
    if (entry != nullptr && (nullReference || badIndex)) {
        MissingFields fields(badIndex);
        entry->Reflect(const_cast<Component&>(*component), fields);
        missing = fields.Names();
    }
    // With neither a registered type nor a source file, content has nothing to add and the detail
    // stays empty.
    if (entry == nullptr && described.Source.empty())
        return described;
    const std::string type = entry != nullptr       ? entry->Name
                             : component != nullptr ? DemangledName(typeid(*component))
                                                    : std::string("an object");
    described.Detail = " (" + type + (described.Source.empty() ? "" : " in " + described.Source) +
                       (missing.empty() ? "" : (badIndex ? "; empty: " : "; unset: ") + missing) + ")";
    return described;
}

// Works through the components in the order they were built and stops at the first bad one,
// leaving earlier ones filled in. The caller is then expected to discard the lot with
// DestroyBuilt.
void TreeBuilder::ApplyFields() {
    for (const Pending& p : _pending) {
        // Each component gets a resolver for its own scope, which is what lets the same template
        // path lead to different objects in different instances.
        ScopeResolver resolver(_scopes[static_cast<std::size_t>(p.Scope)], _content);
        JsonReadOptions options;
        options.Resolver = &resolver;
        options.RejectUnknownMembers = true;
        try {
            ReadJsonValue(p.Data->Fields, RecordAccess{p.Target, &ReflectComponent, &ComponentName}, options);
        } catch (const JsonException& e) {
            throw ContentException(p.File, p.ObjectPath,
                                   p.Data->Type + (e.Member().empty() ? "" : "." + e.Member()), e.Reason());
        }
        // Values that would hang or exhaust the game are refused here, before any callback sees them.
        for (const ComponentTypes::Entry::Check& check : p.Data->Entry->Checks)
            if (std::string reason = check.Reason(*p.Target); !reason.empty())
                throw ContentException(p.File, p.ObjectPath, p.Data->Type + "." + check.Field, reason);
    }
}

// Roots of template instances need no entry of their own, since each is either a recorded root or
// below one. Clearing the list makes a second call do nothing.
void TreeBuilder::DestroyBuilt() {
    for (auto& root : _built)
        Object::Destroy(root.Get());
    _built.clear();
}

} // namespace content
} // namespace engine
