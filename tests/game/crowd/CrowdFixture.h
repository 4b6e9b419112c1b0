// The crowd tests' world: a content folder with a small customer template (its materials and clips), the
// game's types, a level with a walkable floor, and helpers to reach into customers.
#pragma once

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/Destroyer.h"
#include "game/startup/GameEnvironment.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>

namespace crowdtest {

using engine::Vector3;

// Gives each crowd test a world whose content root is the fixture's own folder, with a customer
// template written into it as JSON. The constructor registers the game's types, resets the shared
// game data and writes the files; Level then loads a scene, and Spawn takes customers from the
// pool through that template. The static helpers reach a customer's agent, parts, colour and clips
// through its components and child transforms, so the tests check what the engine ends up with.
// The two colours repeat the values in the material files below, so each pair must change
// together.
inline constexpr engine::Color DefaultColour{0.2f, 0.4f, 0.9f, 1};
inline constexpr engine::Color SelectedColour{1, 0.5f, 0.1f, 1};

/// Writes the customer template and its assets into `files`.
inline void WriteCustomer(const engine::testing::ContentFolder& files) {
    files.Write("assets/Default.json",
                R"({"Type": "Material", "Fields": {"Color": {"r": 0.2, "g": 0.4, "b": 0.9, "a": 1}}})");
    files.Write("assets/Selected.json",
                R"({"Type": "Material", "Fields": {"Color": {"r": 1, "g": 0.5, "b": 0.1, "a": 1}}})");
    // One name serves as both the file name and the clip's Name, which the template's fields refer
    // to and BaseClip returns. Each clip turns one part from zero at 0 s to `to` at 1 s; `path` is
    // a child of Model, the object that holds the AnimationPlayer.
    auto clip = [&](const char* name, bool loop, const char* path, const char* to) {
        files.Write(std::string("assets/") + name + ".json",
                    std::string(R"({"Type": "AnimationClip", "Fields": {"Name": ")") + name +
                        R"(", "Duration": 1, "Loop": )" + (loop ? "true" : "false") +
                        R"(, "Curves": [{"Path": ")" + path +
                        R"(", "Property": "LocalRotation", "Keys": [
                          {"Time": 0, "Value": {"x": 0, "y": 0, "z": 0}}, {"Time": 1, "Value": )" +
                        to + "}]}]}}");
    };
    clip("Walk", true, "ArmL", R"({"x": 30, "y": 0, "z": 0})");
    clip("Idle", true, "Body", R"({"x": 0, "y": 0, "z": 0})");
    clip("Carry", false, "ArmR", R"({"x": -80, "y": 0, "z": 0})");
    // References are paths that start at the template's root name. ArmR has no renderer, so it is
    // listed among the arms but not among the renderers. PickPoint sits beside Model rather than
    // under it, so scaling Model while a customer grows does not move it.
    files.Write("templates/Customer.json", R"({"Name": "Customer", "Components": [
        {"Type": "NavMeshAgent", "Fields": {"Radius": 0.3, "StoppingDistance": 0.1}},
        {"Type": "CapsuleCollider", "Fields": {"Center": {"x": 0, "y": 0.9, "z": 0}, "Radius": 0.3, "Height": 1.8}},
        {"Type": "Crowd", "Fields": {"Default": "Default", "Selected": "Selected",
          "SkinnedMeshRenderers": ["Customer/Model/Body", "Customer/Model/ArmL"],
          "Arms": ["Customer/Model/ArmL", "Customer/Model/ArmR"],
          "WalkingAnimation": "Walk", "IdleAnimation": "Idle", "ActionAnimation": "Carry",
          "AnimationPlayer": "Customer/Model", "PickPoint": "Customer/PickPoint"}}],
      "Children": [
        {"Name": "Model", "Components": [{"Type": "AnimationPlayer"}], "Children": [
          {"Name": "Body", "Components": [{"Type": "SkinnedMeshRenderer"}]},
          {"Name": "ArmL", "Components": [{"Type": "SkinnedMeshRenderer"}]},
          {"Name": "ArmR"}]},
        {"Name": "PickPoint", "Position": {"x": 0, "y": 1.2, "z": 0.4}}]})");
}

class CrowdTest : public engine::testing::EngineTest {
public:
    CrowdTest() {
        RegisterGameTypes();
        // The data outlives a test, so it is reset here and again in the destructor; otherwise
        // values set by one test would reach the next.
        GameEnvironment::Data = GameData();
        engine::Content::Current().SetRoot(Files.Root());
        WriteCustomer(Files);
    }
    ~CrowdTest() override { GameEnvironment::Data = GameData(); }

    /// Loads a level: a 40 x 40 walkable floor around the origin, then whatever `build` adds.
    void Level(const std::function<void()>& build = {}) {
        World.LoadScene("Level", [&] {
            // The floor reaches from -20 to 20 along x and z, so the places and destinations a
            // test uses must stay within that.
            engine::GameObject::Create("Floor").AddComponent<engine::NavMeshSurface>().Size = {40, 0, 40};
            if (build)
                build();
        });
    }

    engine::TemplateRef<Crowd> CustomerTemplate() {
        return engine::TemplateRef<Crowd>(engine::Content::Current().FindTemplate("Customer"));
    }
    /// An exit: a trigger box of `size` centred at `at` that recycles the customers entering it.
    static engine::GameObject& MakeExit(Vector3 at, Vector3 size) {
        engine::GameObject& exit = engine::GameObject::Create("Exit");
        exit.GetTransform().SetPosition(at);
        auto& box = exit.AddComponent<engine::BoxCollider>();
        // As a trigger the box reports customers that enter it instead of blocking them.
        box.IsTrigger = true;
        box.Size = size;
        exit.AddComponent<Destroyer>();
        return exit;
    }
    /// A customer from the pool at `at`.
    Crowd& Spawn(Vector3 at = {}) {
        return engine::Pool::Spawn(CustomerTemplate(), at, engine::Quaternion::Identity());
    }

    static Vector3 Pos(const engine::Component& c) { return c.GetTransform().Position(); }
    static engine::NavMeshAgent& Agent(const Crowd& c) { return *c.GetComponent<engine::NavMeshAgent>(); }
    static engine::Transform& Part(const Crowd& c, const char* path) {
        // Model is looked up first because the other parts hang below it: "ArmL" is found as
        // Model, then ArmL. PickPoint is the exception and is searched from the customer itself.
        engine::Transform* t = c.GetTransform().Find("Model");
        if (path != std::string_view("Model"))
            t = std::string_view(path) == "PickPoint" ? c.GetTransform().Find("PickPoint") : t->Find(path);
        return engine::Deref(t);
    }
    static engine::AnimationPlayer& Player(const Crowd& c) {
        return *Part(c, "Model").GetGameObject().GetComponent<engine::AnimationPlayer>();
    }
    /// The colour the customer's body is drawn in.
    static engine::Color Look(const Crowd& c) {
        return Part(c, "Body").GetGameObject().GetComponent<engine::SkinnedMeshRenderer>()->DrawColor();
    }
    static std::string BaseClip(const Crowd& c) {
        // Layer 0 carries the walking and idle clips. The carry clip plays on layer 1, which the
        // tests read through Player.
        const engine::AnimationClip* clip = Player(c).Layer(0).CurrentClip();
        return clip != nullptr ? clip->Name : "";
    }

    engine::testing::ContentFolder Files;
};

} // namespace crowdtest
