/*
 * Starts an engine on an empty scene, swaps in scenes that tests build in code and advances it in
 * steps of FrameTime. The pointer and key calls just set input state, so a test scripts its input
 * first and steps afterwards.
 */
#include "tests/support/EngineFixture.h"

namespace engine::testing {

TestWorld::TestWorld(std::uint32_t seed) {
    EngineOptions options;
    options.Seed = seed;
    _engine = std::make_unique<Engine>(options);
    // An empty scene to build into until a test loads its own.
    _engine->Scenes().RegisterBuilder("Empty", [] {});
    _engine->Scenes().SetManifest({"Empty"});
    _engine->Start();
}

TestWorld::~TestWorld() {
    // The engine goes while _log still exists, so messages from its shutdown can be captured.
    _engine.reset();
}

void TestWorld::LoadScene(const std::string& name, std::function<void()> build) {
    auto& scenes = _engine->Scenes();
    auto manifest = scenes.Manifest();
    // Loading the same name again must not list it twice.
    if (scenes.IndexOf(name) < 0)
        manifest.push_back(name);
    scenes.SetManifest(manifest);
    scenes.RegisterBuilder(name, std::move(build));
    scenes.LoadSceneNow(name);
}

void TestWorld::StepFrames(int count) {
    for (int i = 0; i < count; ++i)
        _engine->Step(FrameTime);
}

void TestWorld::StepSeconds(float seconds) {
    // The small margin keeps rounding in the summed frame times from costing an extra frame: one
    // second is 60 frames.
    const double end = _engine->GetTime().Time + seconds - 1e-6;
    while (_engine->GetTime().Time < end)
        _engine->Step(FrameTime);
}

void TestWorld::HoldPointer(Vector2 screenPoint) {
    _engine->GetInput().SetPointer(true, screenPoint);
}

void TestWorld::ReleasePointer() {
    auto& input = _engine->GetInput();
    input.SetPointer(false, input.PointerPosition());
}

void TestWorld::PressKey(KeyCode key) {
    _engine->GetInput().TapKey(key);
}

} // namespace engine::testing
