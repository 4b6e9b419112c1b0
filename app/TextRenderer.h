// Glyph rendering with SDL2_ttf: white text textures cached by (font, text, pixel size), tinted when drawn,
// and styled runs laid out as quads in a rectangle.
#pragma once

#include "app/GlObjects.h"
#include "app/QuadPipeline.h"
#include "engine/math/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace app {

/// Debian's fonts-dejavu-core puts the font here.
inline constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextRenderer {
public:
    /// Opens the default font (needs TTF_Init and a current GL context); `contentDir` is where the fonts of
    /// content live. A missing or unreadable default font throws, naming the path.
    explicit TextRenderer(std::string defaultFont = DefaultFontPath, std::string contentDir = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Appends the quads of `runs` (sizes in pixels, times `sizeScale`) placed in `box` by `anchor`. Line
    /// feeds in a run start new lines. An empty box places the text around its point by the anchor.
    void Layout(const std::vector<engine::TextRun>& runs, const engine::Font* font, engine::Rect box,
                engine::TextAnchor anchor, std::vector<Quad>& out, float sizeScale = 1);
    /// Frees the textures not used for a while; call once a frame, after drawing.
    void EndFrame();

    /// The font file a text of `font` is drawn with (the default one when it has none).
    std::string FontFile(const engine::Font* font) const;

private:
    struct Texture {
        GlTexture Name;
        int Width = 0, Height = 0;
        long long LastUsed = 0;
    };
    struct FontMetrics {
        float Ascent, LineSkip;
    };
    TTF_Font* Open(const std::string& file, int pixelSize);
    /// The font at that size, falling back to the default font (with one error line) when it will not open.
    TTF_Font* Font(const std::string& file, int pixelSize);
    const Texture& Get(const std::string& file, const std::string& text, int pixelSize);

    std::string _defaultFont;
    std::string _contentDir;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::set<std::string> _badFonts;
    std::map<std::tuple<std::string, std::string, int>, Texture> _textures;
    long long _frame = 0;
};

/// The pixel size glyphs are rasterised at for a wanted size: whole pixels up to 64, then steps of 8, so
/// that a text whose size is animated reuses a few textures (drawn scaled to the exact size).
int RasterSize(float pixelSize);

} // namespace app
