// Glyph rendering with SDL2_ttf: white text textures cached by (text, pixel size), tinted when drawn, and
// laying rich text out as quads.
#pragma once

#include "app/GlObjects.h"
#include "app/QuadPipeline.h"
#include "app/RichText.h"
#include "engine/math/Rect.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace app {

/// Debian's fonts-dejavu-core puts the font here.
inline constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextLayout {
    engine::Rect Box;    // pixels, origin bottom left
    float FontSize = 36; // pixels
    engine::Color Colour = engine::Color::White();
    float Alpha = 1; // multiplies every run's colour (canvas groups)
    TextAlign Align = TextAlign::Left;
    TextVerticalAlign VerticalAlign = TextVerticalAlign::Top;
};

class TextRenderer {
public:
    /// Opens the font (needs TTF_Init and a current GL context). A missing or unreadable font throws,
    /// naming the path.
    explicit TextRenderer(std::string fontPath = DefaultFontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Appends the quads of `text` (rich-text tags applied) laid out in `layout` to `out`.
    void Layout(std::string_view text, const TextLayout& layout, std::vector<Quad>& out);
    /// Size in pixels of one line of plain text.
    std::pair<int, int> Measure(std::string_view text, int pixelSize);
    /// Frees the textures not used for a while; call once a frame.
    void EndFrame();

    const std::string& FontPath() const { return _fontPath; }

private:
    struct Texture {
        GlTexture Name;
        int Width = 0, Height = 0;
        long long LastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);
    const Texture& Get(const std::string& text, int pixelSize);

    std::string _fontPath;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::pair<std::string, int>, Texture> _textures;
    long long _frame = 0;
};

} // namespace app
