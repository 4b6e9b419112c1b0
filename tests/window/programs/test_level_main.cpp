// The game's window and loop on a small level of its own: a ground plane, a shop box, standing customers,
// a camera looking down at them, a canvas with a money label, a floating text and a debug line; in the
// scene preview, a gizmo at the gathering point. The window tests draw it until the real
// levels arrive.
#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <exception>
#include <iostream>
#include <memory>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color GroundColour{0.42f, 0.68f, 0.33f};
constexpr Color ShopColour{0.93f, 0.62f, 0.32f};
constexpr Color CustomerColour{0.25f, 0.45f, 0.9f};
constexpr Color SkyColour{0.55f, 0.78f, 0.93f};

GameObject& Part(const char* name, engine::PrimitiveMesh mesh, Color colour, Vector3 position, Vector3 scale,
                 engine::Transform* parent = nullptr) {
    GameObject& object = GameObject::Create(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(mesh).SetMaterial(
        std::make_shared<engine::Material>(name, colour));
    return object;
}

// The gathering point: a yellow sphere in the preview; a line to the shop while playing.
class GatheringPoint : public engine::Component, public engine::GizmoDrawer {
public:
    void OnDrawGizmos() override {
        engine::Gizmos::SetColor({1, 0.85f, 0.1f});
        engine::Gizmos::DrawSphere(GetTransform().Position(), 0.6f);
    }

protected:
    void Update() override {
        engine::Debug::DrawLine(GetTransform().Position(), {0, 0.05f, 6.5f}, {1, 0, 0});
    }
};

void BuildTestLevel() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(engine::Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 16, -14});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<engine::Camera>().SetBackgroundColor(SkyColour);

    Part("Ground", engine::PrimitiveMesh::Plane, GroundColour, {0, 0, 0}, {4, 1, 4});
    Part("Shop", engine::PrimitiveMesh::Box, ShopColour, {0, 1.5f, 8}, {6, 3, 3});
    auto customerMaterial = std::make_shared<engine::Material>("Customer", CustomerColour);
    for (int i = 0; i < 5; ++i) {
        GameObject& customer = GameObject::Create("Customer");
        customer.GetTransform().SetPosition({-4.0f + 2.0f * float(i), 1, -1.0f + float(i % 2)});
        customer.AddComponent<engine::SkinnedMeshRenderer>(engine::PrimitiveMesh::Capsule)
            .SetMaterial(customerMaterial);
    }

    GameObject& gathering = GameObject::Create("Gathering Point");
    gathering.GetTransform().SetPosition({0, 0.05f, 2});
    gathering.AddComponent<GatheringPoint>();

    GameObject& floating = GameObject::Create("Floating Text");
    floating.GetTransform().SetPosition({0, 4, 8});
    auto& floatingText = floating.AddComponent<engine::WorldText>();
    floatingText.SetText("+12$");
    floatingText.SetColor({1, 0.95f, 0.3f});

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>().SetReferenceResolution({1080, 1920});
    GameObject& money = GameObject::Create("Money", &canvas.GetTransform());
    auto& rect = money.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -60});
    rect.SetSizeDelta({700, 160});
    auto& label = money.AddComponent<engine::Text>();
    label.SetText("1.5<size=70%>K</size> $");
    label.SetFontSize(110);
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (int exitCode = app::ParseOptions(argc, argv, options); exitCode >= 0)
        return exitCode;
    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);
    try {
        return app::Run(options, [](engine::Engine& engine) {
            engine.Scenes().RegisterBuilder("Test Level", BuildTestLevel);
            engine.Scenes().SetManifest({"Test Level"});
        });
    } catch (const std::exception& e) {
        std::cerr << "test level: " << e.what() << "\n";
        return 1;
    }
}
