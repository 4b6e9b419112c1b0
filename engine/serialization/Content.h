// Content files: the manifest, scenes, templates and assets under the content folder, loaded on first use.
//
//   content/manifest.json          {"Scenes": ["Boot", "Level 1"]}   the first is the first scene
//   content/scenes/<name>.json     {"Objects": [<object>, ...]}
//   content/templates/<name>.json  <object>
//   content/assets/<name>.json     {"Type": "<asset type>", "Fields": {...}}
//
// An object: {"Name", "Active", "Layer", "Tag", "Position", "Rotation" (Euler degrees), "Scale",
// "Components": [{"Type": "<component type>", "Enabled": true, "Fields": {...}}], "Children": [...]}, every
// member optional; or {"Template": "<name>"} with an optional name, active flag and placement, for an
// instance of a template. Inside a file, scene objects, transforms and components are referenced by their
// path from the file's top level ("Shop/BuyPoint"; a template's paths start with its root's name), templates
// and assets by name. See content/README.md.
#pragma once

#include "engine/core/Engine.h"
#include "engine/serialization/AssetRef.h"
#include "engine/serialization/ContentError.h"
#include "engine/serialization/JsonReader.h"
#include "engine/serialization/Template.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Registers the engine's own component, effect and asset types (idempotent). Defined above the modules it
/// names (engine/EngineTypes.cpp), each of which registers its own types.
void RegisterEngineTypes();

class Content : public EngineSystem {
public:
    explicit Content(Engine& engine);
    ~Content() override;

    /// The running engine's content.
    static Content& Current();

    /// The content folder (default "content", relative to the working folder). Forgets what was loaded.
    void SetRoot(std::string folder);
    const std::string& Root() const { return _root; }

    /// Reads the manifest, sets the engine's scene list from it and registers a builder for each scene.
    void LoadManifest();

    /// The template of that name, read on first use; nullptr when there is no such file; ContentException
    /// when the file is bad.
    std::shared_ptr<const Template> FindTemplate(std::string_view name);
    /// The asset of that name and type, read on first use; nullptr when there is no such file;
    /// ContentException when the file is bad or holds another type.
    std::shared_ptr<void> FindAsset(std::string_view name, std::type_index type);
    template <class T>
    AssetRef<T> LoadAsset(std::string_view name) {
        return AssetRef<T>(std::static_pointer_cast<T>(FindAsset(name, typeid(T))), std::string(name));
    }

    /// Builds the scene file's objects into the active scene. On a content error nothing is left built and
    /// the ContentException propagates.
    void BuildScene(const std::string& name);

    /// One shared copy of a content file's name, for the SourceFile of the objects built from it (made once
    /// per file, so that building allocates nothing for it).
    const std::shared_ptr<const std::string>& SharedFileName(const std::string& file);

    /// File paths.
    std::string ScenePath(std::string_view name) const;
    std::string TemplatePath(std::string_view name) const;
    std::string AssetPath(std::string_view name) const;
    std::string ManifestPath() const;

private:
    struct SceneData {
        std::string File;
        std::vector<ObjectData> Objects;
    };
    struct AssetEntry {
        std::shared_ptr<void> Record;
        std::type_index Type;
    };
    const SceneData& LoadScene(const std::string& name);

    std::string _root = "content";
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> _templates;
    std::map<std::string, AssetEntry, std::less<>> _assets;
    std::map<std::string, SceneData, std::less<>> _scenes;
    std::set<std::string, std::less<>> _loading; // templates and assets being read, to catch cycles
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> _fileNames;
};

/// Resolves object paths against the active scene's roots (then the objects kept across loads), and
/// templates and assets through the running engine's content.
class SceneResolver final : public ReferenceResolver {
public:
    GameObject* FindObject(std::string_view path) override;
    std::shared_ptr<const void> FindTemplate(std::string_view name) override;
    std::shared_ptr<const void> FindAsset(std::string_view name, std::type_index type) override;
};

/// Resource templates by name.
class Resources {
public:
    /// The template of that name, or an empty reference when there is none.
    static TemplateRef<> Load(std::string_view name);
};

} // namespace engine
