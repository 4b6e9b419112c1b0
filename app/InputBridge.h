// Feeds SDL's pointer and key events into the engine's raw input: the left mouse button, or the first
// finger down, is the primary pointer; positions in drawable pixels with the origin at the bottom left.
#pragma once

#include "engine/core/Input.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace app {

/// How window coordinates map to drawable pixels.
struct PixelMapping {
    int WindowWidth = 1, WindowHeight = 1;     // mouse event units
    int DrawableWidth = 1, DrawableHeight = 1; // pixels

    /// Window coordinates (origin top left) to pixels (origin bottom left).
    engine::Vector2 FromWindow(float x, float y) const;
    /// A touch's normalised coordinates (0..1, origin top left) to pixels (origin bottom left).
    engine::Vector2 FromNormalised(float x, float y) const;
};

/// The engine's key for an SDL key code, or KeyCode::None.
engine::KeyCode MapKey(std::int32_t sdlKeycode);

class InputBridge {
public:
    /// Applies one event to `input`.
    void Handle(const SDL_Event& event, const PixelMapping& mapping, engine::InputState& input);

private:
    std::optional<std::int64_t> _primaryFinger;
    bool _mouseDown = false;
};

} // namespace app
