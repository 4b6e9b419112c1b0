// The game's window and loop on a small level of its own: a ground plane, a shop box, standing customers,
// a camera looking down at them, a canvas with a money label, a floating text and a debug line; in the
// scene preview, a gizmo at the gathering point. A customer under the held pointer turns to its selected
// colour.
//
// Besides the game's options it takes --drag X0,Y0,X1,Y1: from frame 30 to 90 the left mouse button is held
// and moved from one pixel (origin bottom left) to the other, as SDL events the window feeds in. The window
// tests draw it until the real levels arrive.
#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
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

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color GroundColour{0.42f, 0.68f, 0.33f};
constexpr Color ShopColour{0.93f, 0.62f, 0.32f};
constexpr Color CustomerColour{0.25f, 0.45f, 0.9f};
constexpr Color SkyColour{0.55f, 0.78f, 0.93f};
constexpr Color SelectedColour{1, 0.35f, 0.2f};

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

// Turns the customer to the selected colour once the held pointer's ray passes near it.
class SelectOnPointer : public engine::Component {
protected:
    void Update() override {
        engine::Camera* camera = engine::Camera::Main();
        if (camera == nullptr || !engine::Input::GetMouseButton(0))
            return;
        const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
        const Vector3 toCustomer = GetTransform().Position() - ray.Origin;
        const Vector3 nearest = ray.GetPoint(Vector3::Dot(toCustomer, ray.Direction));
        if (Vector3::Distance(nearest, GetTransform().Position()) < 0.8f)
            GetComponent<engine::SkinnedMeshRenderer>()->GetMaterial().SetColor(SelectedColour);
    }
};

// Pushes SDL mouse events for a drag from frame 30 to frame 90, as a player's hand would.
class ScriptedDrag : public engine::EngineSystem {
public:
    explicit ScriptedDrag(engine::Engine& engine) : _engine(engine) {}
    void Set(engine::Vector2 from, engine::Vector2 to) {
        _from = from;
        _to = to;
    }
    void OnEndOfFrame() override {
        const long long next = _engine.FrameCount() + 1;
        if (next < FirstFrame || next > LastFrame)
            return;
        const float t = float(next - FirstFrame) / float(LastFrame - FirstFrame);
        const engine::Vector2 pixel = engine::Vector2::Lerp(_from, _to, t);
        SDL_Event event{};
        const int x = int(pixel.x), y = _engine.ScreenHeight() - int(pixel.y); // window coordinates
        if (next == FirstFrame || next == LastFrame) {
            event.type = next == FirstFrame ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        } else {
            event.type = SDL_MOUSEMOTION;
            event.motion.x = x;
            event.motion.y = y;
        }
        SDL_PushEvent(&event);
    }

private:
    static constexpr long long FirstFrame = 30, LastFrame = 90;
    engine::Engine& _engine;
    engine::Vector2 _from, _to;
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
        customer.AddComponent<SelectOnPointer>();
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
    // --drag X0,Y0,X1,Y1 is this program's own; the rest goes to the game's options.
    std::vector<char*> rest;
    std::optional<std::pair<engine::Vector2, engine::Vector2>> drag;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--drag" && i + 1 < argc) {
            engine::Vector2 a, b;
            if (std::sscanf(argv[++i], "%f,%f,%f,%f", &a.x, &a.y, &b.x, &b.y) != 4) {
                std::cerr << "test level: --drag needs X0,Y0,X1,Y1\n";
                return 2;
            }
            drag.emplace(a, b);
            continue;
        }
        rest.push_back(argv[i]);
    }
    app::Options options;
    if (int exitCode = app::ParseOptions(int(rest.size()), rest.data(), options); exitCode >= 0)
        return exitCode;
    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);
    try {
        return app::Run(options, [&](engine::Engine& engine) {
            engine.Scenes().RegisterBuilder("Test Level", BuildTestLevel);
            engine.Scenes().SetManifest({"Test Level"});
            if (drag)
                engine.GetSystem<ScriptedDrag>().Set(drag->first, drag->second);
        });
    } catch (const std::exception& e) {
        std::cerr << "test level: " << e.what() << "\n";
        return 1;
    }
}
