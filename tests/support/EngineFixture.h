// Test fixture: an engine with a fixed seed and frame time, a scene built in code, stepped frame by frame,
// with scripted input and a capture of the log.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace engine::testing {

/// The engine under test, usable outside GoogleTest fixtures too.
class TestWorld {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    explicit TestWorld(std::uint32_t seed = 12345);
    ~TestWorld();

    Engine& GetEngine() { return *_engine; }
    const LogCapture& Logs() const { return _log; }

    /// Registers a scene built by `build` and loads it at once (as the first scene of the manifest).
    void LoadScene(const std::string& name, std::function<void()> build);
    /// Steps `count` frames of FrameTime each.
    void StepFrames(int count = 1);
    /// Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds);
    /// Holds the primary pointer down at a screen point (pixels, origin bottom left).
    void HoldPointer(Vector2 screenPoint);
    void ReleasePointer();
    /// Presses and releases a key within the next frame.
    void PressKey(KeyCode key);

private:
    LogCapture _log;
    std::unique_ptr<Engine> _engine;
};

/// GoogleTest fixture around TestWorld.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { Log::SetConsoleEnabled(false); }
    ~EngineTest() override { Log::SetConsoleEnabled(true); }

    TestWorld World;

    void StepFrames(int count = 1) { World.StepFrames(count); }
    void StepSeconds(float seconds) { World.StepSeconds(seconds); }
    Engine& GetEngine() { return World.GetEngine(); }
    const LogCapture& Logs() const { return World.Logs(); }
};

} // namespace engine::testing
