/*
 * Builds the object tree of the services from a template and marks it to outlive scene changes. A
 * missing template throws before anything is created, and the message gives the path looked up.
 */
#include "game/startup/ServicesRuntimeInitialization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Content.h"

void ServicesRuntimeInitialization::Execute() {
    const engine::TemplateRef<> services = engine::Resources::Load("Services");
    if (!services)
        throw engine::InvalidOperationException("The resource template \"Services\" is missing (" +
                                                engine::Content::Current().TemplatePath("Services") + ")");
    engine::GameObject& instance = engine::Instantiate(services);
    instance.SetName("Services");
    // Reached after Instantiate has returned, so an exception there leaves no "initialized" lines.
    for (const auto& child : instance.Children())
        engine::Log::Info(child->Name() + " initialized");
    engine::GameObject::DontDestroyOnLoad(instance);
}
