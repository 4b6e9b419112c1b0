// Pointer and keyboard input: a snapshot taken at the start of each frame from the raw state that the
// window (or a test) feeds in.
#pragma once

#include "engine/math/Vector.h"

#include <bitset>
#include <cstdint>

namespace engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space = ' ',
    Return = 13,
    Escape = 27,
    Backspace = 8,
    Tab = 9,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Count = 512,
};

/// The raw input that the platform writes and the frame snapshot that game code reads.
class InputState {
public:
    // Raw state, written by the window or a test.
    void SetPointer(bool down, Vector2 screenPosition);
    void SetPointerPosition(Vector2 screenPosition) { _rawPosition = screenPosition; }
    void SetKey(KeyCode key, bool down);
    /// Marks a key pressed and released within one frame.
    void TapKey(KeyCode key);

    /// Takes the frame's snapshot (the engine calls this first in each frame).
    void Snapshot();

    /// The primary pointer as the game's world sees it: a press the UI claimed reads as no press.
    bool Pointer() const { return _down && !_claimed; }
    bool PointerDown() const { return _down && !_wasDown && !_claimed; }
    bool PointerUp() const { return !_down && _wasDown && !_claimed; }
    /// The primary pointer whoever owns the press (the UI reads these).
    bool AnyPointer() const { return _down; }
    bool AnyPointerDown() const { return _down && !_wasDown; }
    bool AnyPointerUp() const { return !_down && _wasDown; }
    /// Gives the current press to the UI (a press that started over a button): until it is released,
    /// Pointer, PointerDown and PointerUp report nothing. A new press starts unclaimed.
    void ClaimPointer() { _claimed = _down || _wasDown; }
    bool PointerClaimed() const { return _claimed; }
    /// Pixels, origin at the bottom left of the screen.
    Vector2 PointerPosition() const { return _position; }
    bool Key(KeyCode key) const { return _keys.test(Index(key)); }
    bool KeyDown(KeyCode key) const { return _keysDown.test(Index(key)); }
    bool KeyUp(KeyCode key) const { return _keysUp.test(Index(key)); }

private:
    static std::size_t Index(KeyCode key) {
        return static_cast<std::size_t>(key) % std::size_t(KeyCode::Count);
    }
    using Keys = std::bitset<std::size_t(KeyCode::Count)>;
    bool _rawDown = false, _rawTapDown = false;
    Vector2 _rawPosition{};
    Keys _rawKeys, _rawTaps;
    bool _down = false, _wasDown = false, _claimed = false;
    Vector2 _position{};
    Keys _keys, _keysDown, _keysUp, _previousKeys;
};

/// Static access to the running engine's input snapshot.
class Input {
public:
    /// Button 0 is the primary pointer (left mouse button or a touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

/// Screen size in pixels.
class Screen {
public:
    static int Width();
    static int Height();
};

} // namespace engine
