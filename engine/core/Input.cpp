/*
 * Buffers raw pointer and key events between frames and turns them into one stable state per
 * frame. The setters touch only raw fields, Snapshot derives the fields that queries read, and the
 * static Input functions forward to the current engine's instance.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputState::SetPointer(bool down, Vector2 screenPosition) {
    _rawDown = down;
    if (down)
        _rawTapDown = true;
    _rawPosition = screenPosition;
}

void InputState::SetKey(KeyCode key, bool down) {
    _rawKeys.set(Index(key), down);
    if (down)
        _rawTaps.set(Index(key));
}

void InputState::TapKey(KeyCode key) {
    _rawTaps.set(Index(key));
}

void InputState::Snapshot() {
    _wasDown = _down;
    // A press and release between two frames still counts as one frame held.
    _down = _rawDown || (_rawTapDown && !_wasDown);
    // The latch lasts one snapshot: after a quick press and release, _down is true in this frame
    // and false in the next.
    _rawTapDown = false;
    // Only a new press drops the claim, so the frame of the release still hides PointerUp from the
    // game.
    if (_down && !_wasDown)
        _claimed = false;
    _position = _rawPosition;
    _previousKeys = _keys;
    _keys = _rawKeys | _rawTaps;
    // Edges compare two snapshots, so tapping a key that was already held gives no new KeyDown.
    _keysDown = _keys & ~_previousKeys;
    _keysUp = _previousKeys & ~_keys;
    _rawTaps.reset();
}

namespace {
InputState& State() {
    return Engine::Current().GetInput();
}
} // namespace

bool Input::GetMouseButton(int button) {
    return button == 0 && State().Pointer();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().PointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().PointerUp();
}
Vector3 Input::MousePosition() {
    return Vector3(State().PointerPosition());
}
bool Input::GetKey(KeyCode key) {
    return State().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().KeyUp(key);
}

int Screen::Width() {
    return Engine::Current().ScreenWidth();
}
int Screen::Height() {
    return Engine::Current().ScreenHeight();
}

} // namespace engine
