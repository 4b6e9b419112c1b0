/*
 * Turns SDL events into the engine's pointer and key state. Handle chooses by event type, converts
 * positions through PixelMapping and looks keys up with MapKey. The held mouse button and the
 * recorded finger exclude each other: while a finger is the pointer, mouse events are ignored, and
 * while the button is down, new fingers are. Events must come in the order they happened, because
 * a finger's moves and release count only if its press was recorded.
 */
#include "app/InputBridge.h"

#include <SDL.h>

namespace app {

engine::Vector2 PixelMapping::FromWindow(float x, float y) const {
    // The drawable can be denser than the window: with an 800x600 window and 1600x1200 pixels,
    // (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of 0 counts as 1 to avoid
    // dividing by zero.
    const float sx = float(DrawableWidth) / float(WindowWidth > 0 ? WindowWidth : 1);
    const float sy = float(DrawableHeight) / float(WindowHeight > 0 ? WindowHeight : 1);
    return {x * sx, float(DrawableHeight) - y * sy};
}

engine::Vector2 PixelMapping::FromNormalised(float x, float y) const {
    // In a 1600x1200 drawable a touch at (0.25, 0.25) becomes (400, 900).
    return {x * float(DrawableWidth), (1 - y) * float(DrawableHeight)};
}

engine::KeyCode MapKey(std::int32_t key) {
    using engine::KeyCode;
    // Letters and digits map by offset, so both enums must keep each run consecutive: SDLK_c
    // becomes KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return KeyCode(std::uint16_t(KeyCode::A) + std::uint16_t(key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return KeyCode(std::uint16_t(KeyCode::Alpha0) + std::uint16_t(key - SDLK_0));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    default:
        return KeyCode::None;
    }
}

void InputBridge::Handle(const SDL_Event& event, const PixelMapping& mapping, engine::InputState& input) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            _primaryFinger)
            return;
        // Remembered so that new fingers are refused during the press and a loss of focus knows
        // there is a press to end.
        _mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
        input.SetPointer(_mouseDown, mapping.FromWindow(float(event.button.x), float(event.button.y)));
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || _primaryFinger)
            return;
        input.SetPointerPosition(mapping.FromWindow(float(event.motion.x), float(event.motion.y)));
        return;
    case SDL_FINGERDOWN:
        // A finger refused here stays ignored until it is lifted and put down again, since its id
        // is not recorded.
        if (_primaryFinger || _mouseDown)
            return;
        _primaryFinger = event.tfinger.fingerId;
        input.SetPointer(true, mapping.FromNormalised(event.tfinger.x, event.tfinger.y));
        return;
    case SDL_FINGERMOTION:
        if (_primaryFinger == event.tfinger.fingerId)
            input.SetPointerPosition(mapping.FromNormalised(event.tfinger.x, event.tfinger.y));
        return;
    case SDL_FINGERUP:
        // An empty optional equals no id, so the release of an ignored finger also ends here.
        if (_primaryFinger != event.tfinger.fingerId)
            return;
        _primaryFinger.reset();
        input.SetPointer(false, mapping.FromNormalised(event.tfinger.x, event.tfinger.y));
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats key-down events while a key is held; dropping them passes on only real
        // presses and releases.
        if (event.key.repeat != 0)
            return;
        if (engine::KeyCode key = MapKey(event.key.keysym.sym); key != engine::KeyCode::None)
            input.SetKey(key, event.type == SDL_KEYDOWN);
        return;
    case SDL_WINDOWEVENT:
        // A release outside the window that SDL did not report would leave the pointer held for good.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _mouseDown) {
            _mouseDown = false;
            // Releases at the last known position, so the pointer does not jump.
            input.SetPointer(false, input.PointerPosition());
        }
        return;
    default:
        return;
    }
}

} // namespace app
