// SDL events fed into the engine's input: the primary pointer in pixels from the bottom left, and keys.
#include "app/InputBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Vector2;

// A 540 x 960 window on a screen with two pixels per point.
const app::PixelMapping highDpi{540, 960, 1080, 1920};

// Coordinates are window points from the top left, as SDL reports them. The which field names the
// mouse: 0 stands for an ordinary one here, and SDL_TOUCH_MOUSEID marks events SDL makes from
// touches.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y from the top, so unlike mouse
// coordinates they need the pixel size and not the point size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL sets repeat on the further key-down events it sends while a key is held.
SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

void ExpectPosition(const engine::InputState& input, Vector2 expected) {
    EXPECT_FLOAT_EQ(input.PointerPosition().x, expected.x);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, expected.y);
}

TEST(InputBridge, LeftMouseIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    app::InputBridge bridge;
    engine::InputState input;
    bridge.Handle(MouseButton(true, 10, 20), highDpi, input);
    // Handled events reach the queries through Snapshot, which stands for the start of a frame;
    // the checks have to come after it.
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    // Two pixels per point turn (10, 20) into (20, 40), and y is then flipped against the height
    // of 1920.
    ExpectPosition(input, {20, 1920 - 40});

    bridge.Handle(MouseMotion(270, 960), highDpi, input);
    bridge.Handle(MouseButton(true, 270, 960, SDL_BUTTON_RIGHT), highDpi, input); // not the primary button
    input.Snapshot();
    EXPECT_TRUE(input.Pointer());
    ExpectPosition(input, {540, 0});

    // The release carries a position too: the top left corner becomes (0, 1920).
    bridge.Handle(MouseButton(false, 0, 0), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.PointerUp());
    ExpectPosition(input, {0, 1920});
}

TEST(InputBridge, FirstFingerIsThePrimaryPointerAndSdlsMouseCopiesAreIgnored) {
    app::InputBridge bridge;
    engine::InputState input;
    bridge.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), highDpi, input);
    // Taken as a real press, this copy would move the pointer to (2, 1918).
    bridge.Handle(MouseButton(true, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), highDpi, input);
    bridge.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), highDpi, input); // a second finger: ignored
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    // 0.25 of 1080 is 270, and 0.75 from the top leaves 0.25 of 1920, which is 480.
    ExpectPosition(input, {270, 480});

    // Finger 8 moves and lifts while finger 7 is still down. Neither event may move or release the
    // pointer, which follows the id that touched first.
    bridge.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), highDpi, input);
    bridge.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), highDpi, input);
    bridge.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.Pointer());
    ExpectPosition(input, {540, 960});

    bridge.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.PointerUp());
}

// Press and release arrive before the same snapshot. The press shows in the first frame and the
// release is held back for the next, so a quick tap is not lost to code that polls once a frame.
TEST(InputBridge, TapBetweenTwoFramesStillCountsOneFrame) {
    app::InputBridge bridge;
    engine::InputState input;
    bridge.Handle(MouseButton(true, 5, 5), highDpi, input);
    bridge.Handle(MouseButton(false, 5, 5), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    input.Snapshot();
    EXPECT_TRUE(input.PointerUp());
}

TEST(InputBridge, KeysMapToTheEngineKeys) {
    struct Case {
        SDL_Keycode Sdl;
        engine::KeyCode Engine;
    };
    const Case cases[] = {
        {SDLK_a, engine::KeyCode::A},           {SDLK_z, engine::KeyCode::Z},
        {SDLK_0, engine::KeyCode::Alpha0},      {SDLK_9, engine::KeyCode::Alpha9},
        {SDLK_SPACE, engine::KeyCode::Space},   {SDLK_RETURN, engine::KeyCode::Return},
        {SDLK_ESCAPE, engine::KeyCode::Escape}, {SDLK_LEFT, engine::KeyCode::LeftArrow},
        {SDLK_UP, engine::KeyCode::UpArrow},    {SDLK_F5, engine::KeyCode::None},
    };
    // F5 stands for the keys without an engine counterpart, which map to None.
    for (const Case& c : cases)
        EXPECT_EQ(app::MapKey(c.Sdl), c.Engine) << SDL_GetKeyName(c.Sdl);

    app::InputBridge bridge;
    engine::InputState input;
    bridge.Handle(Key(true, SDLK_d), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.KeyDown(engine::KeyCode::D));
    bridge.Handle(Key(true, SDLK_d, true), highDpi, input); // auto-repeat is not a new press
    input.Snapshot();
    EXPECT_FALSE(input.KeyDown(engine::KeyCode::D));
    // The repeat starts no new press, but the key still counts as held.
    EXPECT_TRUE(input.Key(engine::KeyCode::D));
    bridge.Handle(Key(false, SDLK_d), highDpi, input);
    input.Snapshot();
    EXPECT_TRUE(input.KeyUp(engine::KeyCode::D));
}

} // namespace
