// Colours: four float channels (Color) and four bytes (Color32).
#pragma once

#include <cstdint>

namespace engine {

// Channels are plain floats with no clamping, so values outside [0, 1] survive arithmetic until
// Color32::From limits them. The default is opaque black.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    // t is not clamped: 0 gives x, and values beyond [0, 1] extrapolate. White to Red at 0.25
    // gives (1, 0.75, 0.75, 1).
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Alpha is scaled too, so White() * 0.5f is half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares floats exactly, so computed colours may differ by rounding.
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    /// Each channel clamped to [0, 1] and rounded to the nearest byte.
    static Color32 From(Color c);
    // Dividing by 255 maps 255 to exactly 1, and From turns the result back into the same byte.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

} // namespace engine
