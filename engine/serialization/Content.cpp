/*
 * Turns JSON files under a root folder into templates, asset records and scenes, and caches each
 * by name after its first successful load. LoadManifest checks the scene list and registers a
 * builder per scene; running one goes through LoadScene to parsed object data and then through a
 * TreeBuilder to live objects. Template and asset lookups can nest while a file is being read, so
 * both share the _loading set, which catches files that lead back to themselves. Faults in a file
 * surface as ContentException with the file and, where known, the member.
 */
#include "engine/serialization/Content.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ContentBuilder.h"
#include "engine/serialization/JsonReader.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A name that cannot leave its folder.
bool IsPlainName(std::string_view name) {
    // Names are pasted into paths, so separators, a leading dot and embedded NULs are refused:
    // "..", ".x" and "a/b" fail, while "a.b" passes.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && !name.starts_with('.') &&
           name.find('\0') == std::string_view::npos;
}

Json ReadDocument(const std::string& file) {
    // Both failures are rethrown under the file's name; the object and field stay blank because
    // the fault concerns the document as a whole. This also covers a file that vanishes after the
    // caller's FileExists test.
    try {
        return ParseJsonDocument(Files::ReadAllText(file));
    } catch (const JsonException& e) {
        throw ContentException(file, "", "", e.what());
    } catch (const IOException& e) {
        throw ContentException(file, "", "", e.what());
    }
}

// Resolves references met while an asset's fields are read. Scene objects are refused, since a
// record is cached by name and outlives the scene that first asked for it. Other lookups return to
// the same Content, so they meet its caches and its _loading set.
class AssetResolver final : public ReferenceResolver {
public:
    explicit AssetResolver(Content& content) : _content(content) {}
    GameObject* FindObject(std::string_view) override {
        throw FormatException("an asset cannot reference scene objects");
    }
    std::shared_ptr<const void> FindTemplate(std::string_view name) override {
        return _content.FindTemplate(name);
    }
    std::shared_ptr<const void> FindAsset(std::string_view name, std::type_index type) override {
        return _content.FindAsset(name, type);
    }

private:
    Content& _content;
};

} // namespace

Content::Content(Engine&) {
    RegisterEngineTypes();
    World::SetErrorDescriber(&content::DescribeError);
}

Content::~Content() = default;

Content& Content::Current() {
    return Engine::Current().GetSystem<Content>();
}

void Content::SetRoot(std::string folder) {
    // Cached entries are keyed by name alone, so they must go when the root changes, or the old
    // folder's content would answer for the new one. Templates and records already handed out live
    // on through their shared pointers, but references from LoadScene do not survive this.
    _root = std::move(folder);
    _templates.clear();
    _assets.clear();
    _scenes.clear();
}

const std::shared_ptr<const std::string>& Content::SharedFileName(const std::string& file) {
    // Each file name gets one shared string, so its many holders need no copies of their own.
    auto it = _fileNames.find(file);
    if (it == _fileNames.end())
        it = _fileNames.emplace(file, std::make_shared<const std::string>(file)).first;
    return it->second;
}

std::string Content::ScenePath(std::string_view name) const {
    return _root + "/scenes/" + std::string(name) + ".json";
}
std::string Content::TemplatePath(std::string_view name) const {
    return _root + "/templates/" + std::string(name) + ".json";
}
std::string Content::AssetPath(std::string_view name) const {
    return _root + "/assets/" + std::string(name) + ".json";
}
std::string Content::ManifestPath() const {
    return _root + "/manifest.json";
}

void Content::LoadManifest() {
    const std::string file = ManifestPath();
    if (!Files::FileExists(file))
        throw ContentException(file, "", "", "the content manifest is missing");
    const Json doc = ReadDocument(file);
    if (!doc.is_object())
        throw ContentException(file, "", "", "expected an object with \"Scenes\"");
    std::vector<std::string> scenes;
    for (const auto& [key, value] : doc.items()) {
        if (key != "Scenes")
            throw ContentException(file, "", key, "unknown member");
        if (!value.is_array())
            throw ContentException(file, "", key, "expected a list of scene names");
        scenes.clear(); // given twice, the last list holds
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string field = "Scenes[" + std::to_string(i) + "]";
            if (!value[i].is_string() || !IsPlainName(value[i].get<std::string>()))
                throw ContentException(file, "", field, "expected a scene name");
            std::string name = value[i].get<std::string>();
            if (std::find(scenes.begin(), scenes.end(), name) != scenes.end())
                throw ContentException(file, "", field, "the scene '" + name + "' is listed twice");
            scenes.push_back(std::move(name));
        }
    }
    // Reached only once the whole manifest has passed, so a bad one leaves the scene manager
    // untouched. Scene files are not opened here: a missing one is reported when its builder first
    // runs. The builders capture this object and must not run after it is gone.
    SceneManager& manager = Engine::Current().Scenes();
    manager.SetManifest(scenes);
    for (const std::string& name : scenes)
        manager.RegisterBuilder(name, [this, name] { BuildScene(name); });
}

std::shared_ptr<const Template> Content::FindTemplate(std::string_view name) {
    if (auto it = _templates.find(name); it != _templates.end())
        return it->second;
    // Null means there is no such template, and the caller decides what that implies; a file that
    // exists but is faulty throws instead.
    if (!IsPlainName(name))
        return nullptr;
    const std::string file = TemplatePath(name);
    if (!Files::FileExists(file))
        return nullptr;
    if (_loading.contains(TemplatePath(name)))
        throw ContentException(file, "", "", "the template contains an instance of itself");
    // The path stays in the set while the document is parsed. If A holds an instance of B and B
    // one of A, the nested lookup of A finds its path here and throws instead of recursing without
    // end. Full paths keep a template and an asset of the same name apart.
    _loading.insert(file);
    try {
        const Json doc = ReadDocument(file);
        auto loaded = std::make_shared<const Template>(std::string(name), file,
                                                       content::ParseObject(doc, file, "", *this));
        _loading.erase(file);
        _templates.emplace(std::string(name), loaded);
        return loaded;
    } catch (...) {
        // Without this, a later lookup after a failed load would be reported as a cycle. Nothing
        // was cached, so that lookup reads the file afresh.
        _loading.erase(file);
        throw;
    }
}

std::shared_ptr<void> Content::FindAsset(std::string_view name, std::type_index type) {
    // Types must match exactly; a record of a derived type is refused too. It runs on cached and
    // newly loaded entries alike, because the same name may be asked for under different types.
    auto check = [&](const AssetEntry& entry) {
        if (entry.Type != type) {
            const AssetTypes::Entry* held = AssetTypes::Find(entry.Type);
            const AssetTypes::Entry* wanted = AssetTypes::Find(type);
            throw FormatException("the asset '" + std::string(name) + "' is a " + (held ? held->Name : "?") +
                                  ", not a " + (wanted ? wanted->Name : std::string(type.name())));
        }
        return entry.Record;
    };
    if (auto it = _assets.find(name); it != _assets.end())
        return check(it->second);
    if (!IsPlainName(name))
        return nullptr;
    const std::string file = AssetPath(name);
    if (!Files::FileExists(file))
        return nullptr;
    if (_loading.contains(file))
        throw ContentException(file, "", "", "the asset refers back to itself");
    _loading.insert(file);
    try {
        const Json doc = ReadDocument(file);
        if (!doc.is_object())
            throw ContentException(file, "", "", "expected an object with \"Type\" and \"Fields\"");
        std::string typeName;
        const Json* fields = nullptr;
        for (const auto& [key, value] : doc.items()) {
            if (key == "Type" && value.is_string())
                typeName = value.get<std::string>();
            else if (key == "Fields" && value.is_object())
                fields = &value;
            else if (key == "Type" || key == "Fields")
                throw ContentException(file, "", key,
                                       key == "Type" ? "expected a type name" : "expected an object");
            else
                throw ContentException(file, "", key, "unknown member");
        }
        const AssetTypes::Entry* entry = AssetTypes::Find(typeName);
        if (entry == nullptr)
            throw ContentException(file, "", "Type", "unknown asset type '" + typeName + "'");
        // The record starts with its constructor's values, and the read overwrites only the fields
        // the file gives; without "Fields" it stays at those defaults. The access object refers
        // into the record, whose address does not change when the shared pointer is moved into the
        // cache.
        auto [record, access] = entry->Create();
        if (fields != nullptr) {
            AssetResolver resolver(*this);
            JsonReadOptions options;
            options.Resolver = &resolver;
            options.RejectUnknownMembers = true;
            try {
                ReadJsonValue(*fields, access, options);
            } catch (const JsonException& e) {
                throw ContentException(file, "", e.Member(), e.Reason());
            }
        }
        _loading.erase(file);
        // Cached under its own type before the requested type is checked. A request for the wrong
        // type therefore throws but leaves the record ready for a correct one, and the second
        // erase in the handler then does nothing.
        auto [it, added] = _assets.emplace(std::string(name), AssetEntry{std::move(record), entry->Type});
        return check(it->second);
    } catch (...) {
        _loading.erase(file);
        throw;
    }
}

// Parses a scene file once and keeps the object data, so rebuilding the scene needs no file
// access. A scene enters the cache only when every object has parsed. Unlike a template, a missing
// file is an error here.
const Content::SceneData& Content::LoadScene(const std::string& name) {
    if (auto it = _scenes.find(name); it != _scenes.end())
        return it->second;
    const std::string file = ScenePath(name);
    if (!Files::FileExists(file))
        throw ContentException(file, "", "", "the scene file is missing");
    const Json doc = ReadDocument(file);
    if (!doc.is_object())
        throw ContentException(file, "", "", "expected an object with \"Objects\"");
    SceneData scene{file, {}};
    for (const auto& [key, value] : doc.items()) {
        if (key != "Objects")
            throw ContentException(file, "", key, "unknown member");
        if (!value.is_array())
            throw ContentException(file, "", key, "expected a list of objects");
        scene.Objects.clear(); // given twice, the last list holds
        for (const Json& entry : value)
            scene.Objects.push_back(content::ParseObject(entry, file, "", *this));
    }
    return _scenes.emplace(name, std::move(scene)).first->second;
}

void Content::BuildScene(const std::string& name) {
    const SceneData& scene = LoadScene(name);
    content::TreeBuilder builder(*this);
    try {
        const int scope = builder.NewScope();
        for (const ObjectData& object : scene.Objects)
            builder.Build(object, nullptr, scope, scene.File);
        // Fields are applied after all root objects are built, so one object's field can refer to
        // another that comes later in the list.
        builder.ApplyFields();
    } catch (...) {
        // Removes what was already built, so a failure does not leave half a scene behind.
        builder.DestroyBuilt();
        throw;
    }
}

// Finds an object by a path such as "Canvas/Panel/Title": the first part names a root, the rest
// are child steps. The active scene is searched before the persistent one. Where several roots
// share a name, one lacking the remaining path is passed over and the next is tried.
GameObject* SceneResolver::FindObject(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    SceneManager& scenes = Engine::Current().Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()})
        for (const auto& root : scene->Roots()) {
            if (root->IsDestroyed() || root->Name() != rootName)
                continue;
            Transform* t = &root->GetTransform();
            // The test for a missing slash is needed: npos + 1 wraps to 0, and substr would return
            // the whole path, making the root's name be sought among its own children. With
            // nothing left to walk, the root itself is the result.
            for (std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
                 t != nullptr && !rest.empty();) {
                const std::size_t next = rest.find('/');
                t = t->Find(rest.substr(0, next));
                rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
            }
            if (t != nullptr)
                return &t->GetGameObject();
        }
    return nullptr;
}

std::shared_ptr<const void> SceneResolver::FindTemplate(std::string_view name) {
    return Content::Current().FindTemplate(name);
}

std::shared_ptr<const void> SceneResolver::FindAsset(std::string_view name, std::type_index type) {
    return Content::Current().FindAsset(name, type);
}

TemplateRef<> Resources::Load(std::string_view name) {
    return TemplateRef<>(Content::Current().FindTemplate(name));
}

} // namespace engine
