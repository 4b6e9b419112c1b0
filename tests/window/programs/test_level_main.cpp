// The game's window and loop on a small level of its own: a ground plane, a shop box, customers of the
// game's own template standing in front of it, the crowd manager and its feedback, a camera looking down at
// them, a canvas with a money label, a floating text and a debug line; in the scene preview, a gizmo at the
// gathering point. Customers swept by the held pointer are selected: they show their selected colour and
// head for the shop.
//
// Besides the game's options it takes --drag X0,Y0,X1,Y1: from frame 30 to 90 the left mouse button is held
// and moved from one pixel (origin bottom left) to the other, as SDL events the window feeds in.
#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/io/Files.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/GameTypes.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/EffectsManager.h"
#include "tests/game/startup/FieldSetter.h"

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

    Part("Ground", engine::PrimitiveMesh::Plane, GroundColour, {0, 0, 0}, {4, 1, 4})
        .AddComponent<engine::NavMeshSurface>()
        .Size = {10, 0, 10}; // in the ground's local space: 40 x 40
    Part("Shop", engine::PrimitiveMesh::Box, ShopColour, {0, 1.5f, 8}, {6, 3, 3});
    const auto customer = engine::TemplateRef<>(engine::Content::Current().FindTemplate("Customer"));
    for (int i = 0; i < 5; ++i)
        engine::Instantiate(customer, {-4.0f + 2.0f * float(i), 0, -1.0f + float(i % 2)},
                            engine::Quaternion::Euler(0, 180, 0));

    // The crowd manager sends swept customers to the shop's door; its feedback pops each one.
    GameObject& manager = GameObject::Create("Crowd Manager");
    std::vector<engine::Ref<engine::Transform>> points;
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        GameObject& point = GameObject::Create("Gathering", &manager.GetTransform());
        point.GetTransform().SetPosition({x, 0, 2});
        points.emplace_back(point.GetTransform());
    }
    auto& crowdManager = manager.AddComponent<CrowdManager>();
    SetField(crowdManager, "CrowdTargets", points);
    SetField(crowdManager, "BuyTarget", Vector3{0, 0, 5.5f});
    crowdManager.SphereRadius = 0.45f;
    GameObject& effects = GameObject::Create("EffectsManager");
    auto& pop = effects.AddComponent<engine::FeedbackPlayer>();
    pop.Effects.push_back(std::make_unique<engine::ScalePunchEffect>());
    SetField(effects.AddComponent<EffectsManager>(), "SelectedCrowd",
             engine::Ref<engine::FeedbackPlayer>(pop));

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
            RegisterGameTypes();
            engine.GetSystem<engine::Content>().SetRoot(IDLESHOP_CONTENT_DIR);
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
