/*
 * Lays out styled runs as textured quads, using a cache of open fonts by file and size and a cache
 * of rendered strings by file, text and size. Layout picks a raster size for each run, measures
 * the lines, fetches a texture per piece and then places the pieces from the top line down. Each
 * cache hit stamps the texture with the current frame number, and EndFrame advances that number
 * and drops textures left unused too long.
 */
#include "app/TextRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace app {
namespace {

// A texture last used in frame 10 survives until the counter reaches 131, when the difference
// first exceeds 120.
constexpr long long KeepUnusedFrames = 120;
constexpr int MaxPixelSize = 512;

} // namespace

// Examples: 13.4 gives 13, 0.3 gives 1, 100 gives 104 (12.5 rounds to 13 steps of 8) and 600 is
// capped at 512.
int RasterSize(float pixelSize) {
    // Written as a negation so that NaN ends here as well as zero and negative sizes.
    if (!(pixelSize > 0))
        return 1;
    if (pixelSize <= 64)
        return std::max(1, int(std::lround(pixelSize)));
    return std::min(MaxPixelSize, int(std::lround(pixelSize / 8)) * 8);
}

TextRenderer::TextRenderer(std::string defaultFont, std::string contentDir)
    : _defaultFont(std::move(defaultFont)), _contentDir(std::move(contentDir)) {
    // Tested apart from opening, so that a missing file and an unreadable font give different
    // messages.
    if (!std::ifstream(_defaultFont).good())
        throw std::runtime_error("font not found: " + _defaultFont + " (Debian package fonts-dejavu-core)");
    if (Open(_defaultFont, 36) == nullptr)
        throw std::runtime_error("cannot open font " + _defaultFont + ": " + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, so this object has to be destroyed while SDL2_ttf is still
// running.
TextRenderer::~TextRenderer() {
    _textures.clear();
    for (auto& [key, font] : _fonts)
        TTF_CloseFont(font);
}

std::string TextRenderer::FontFile(const engine::Font* font) const {
    if (font == nullptr || font->Path.empty())
        return _defaultFont;
    if (font->Path.front() == '/' || _contentDir.empty())
        return font->Path;
    return _contentDir + "/" + font->Path;
}

// Returns null on failure and does not cache it; Font remembers files that fail. The cache owns
// the fonts, so callers must not close them.
TTF_Font* TextRenderer::Open(const std::string& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font != nullptr)
        _fonts.emplace(key, font);
    return font;
}

TTF_Font* TextRenderer::Font(const std::string& file, int pixelSize) {
    if (file != _defaultFont && !_badFonts.contains(file)) {
        if (TTF_Font* font = Open(file, pixelSize))
            return font;
        // One failure at one size rules the file out for all sizes from then on, apart from sizes
        // already opened being left in the cache. This is what limits the log to one line per
        // file.
        _badFonts.insert(file);
        engine::Log::Error("cannot open font " + file + " (" + TTF_GetError() + "); drawing with " +
                           _defaultFont);
    }
    if (TTF_Font* font = Open(_defaultFont, pixelSize))
        return font;
    throw std::runtime_error("cannot open font " + _defaultFont + ": " + TTF_GetError());
}

// The reference stays valid while further entries are added, because std::map does not move its
// nodes. Layout relies on this, as it holds pointers to several textures at once. EndFrame may
// erase them.
const TextRenderer::Texture& TextRenderer::Get(const std::string& file, const std::string& text,
                                               int pixelSize) {
    auto key = std::make_tuple(file, text, pixelSize);
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second.LastUsed = _frame;
        return it->second;
    }
    Texture texture;
    texture.LastUsed = _frame;
    UncheckedDriverAllocations unchecked;
    // Rendered in white so that the quad's colour can tint it; one texture then serves a text in
    // several colours.
    SDL_Surface* rendered = text.empty() ? nullptr
                                         : TTF_RenderUTF8_Blended(Font(file, pixelSize), text.c_str(),
                                                                  SDL_Color{255, 255, 255, 255});
    if (rendered != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba != nullptr) {
            texture.Name = MakeTexture();
            texture.Width = rgba->w;
            texture.Height = rgba->h;
            glBindTexture(GL_TEXTURE_2D, texture.Name.Name());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // GL counts the row length in pixels and SDL's pitch is in bytes, so a pitch of 256
            // gives 64. This skips any padding at the end of a row.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba->pixels);
            // Unpack state belongs to the context, so a leftover row length would skew later
            // uploads such as those of sprites.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            SDL_FreeSurface(rgba);
        }
    }
    // An empty run (or one the font cannot render) keeps a zero-size entry so it is not retried each frame.
    return _textures.emplace(std::move(key), std::move(texture)).first->second;
}

// Works in two passes: the first splits runs into lines and measures them, the second places them,
// since the anchor needs the total height and each line's width.
void TextRenderer::Layout(const std::vector<engine::TextRun>& runs, const engine::Font* font,
                          engine::Rect box, engine::TextAnchor anchor, std::vector<Quad>& out,
                          float sizeScale) {
    // X is the offset from the line's left edge, and Scale takes the texture from its raster size
    // to the wanted size.
    struct Piece {
        const Texture* Tex;
        float X, Ascent, Scale;
        engine::Color Colour;
    };
    struct Line {
        std::vector<Piece> Pieces;
        float Width = 0, Ascent = 0, Height = 0;
    };

    const std::string file = FontFile(font);
    std::vector<Line> lines(1);
    float lastSize = 0;
    // Metrics are read at the raster size and scaled back: size 100 is rasterised at 104 with a
    // scale of about 0.96.
    auto metrics = [&](float size, int& raster, float& scale) {
        raster = RasterSize(size);
        scale = size / float(raster);
        TTF_Font* f = Font(file, raster);
        return FontMetrics{float(TTF_FontAscent(f)) * scale, float(TTF_FontLineSkip(f)) * scale};
    };
    auto addSegment = [&](const std::string& text, const engine::TextRun& run, float size) {
        int raster = 0;
        float scale = 1;
        const FontMetrics m = metrics(size, raster, scale);
        Line& line = lines.back();
        // The tallest run sets the line's ascent and height. An empty segment counts too, which
        // gives blank lines their height.
        line.Ascent = std::max(line.Ascent, m.Ascent);
        line.Height = std::max(line.Height, m.LineSkip);
        if (text.empty())
            return;
        const Texture& tex = Get(file, text, raster);
        line.Pieces.push_back({&tex, line.Width, m.Ascent, scale, run.Color});
        line.Width += float(tex.Width) * scale;
    };
    for (const engine::TextRun& run : runs) {
        const float size = run.Size * sizeScale;
        // Runs of half a pixel or less, or of NaN size, are skipped together with their line
        // feeds.
        if (!(size > 0.5f))
            continue;
        lastSize = size;
        std::size_t start = 0;
        for (;;) {
            // "a\n\nb" gives the segments "a", "" and "b" on three lines. The next run continues
            // on the last line.
            const std::size_t feed = run.Text.find('\n', start);
            addSegment(run.Text.substr(start, feed == std::string::npos ? std::string::npos : feed - start),
                       run, size);
            if (feed == std::string::npos)
                break;
            lines.emplace_back();
            start = feed + 1;
        }
    }
    if (lastSize <= 0)
        return;
    float totalHeight = 0;
    for (Line& line : lines) {
        if (line.Height <= 0) { // an empty line after a feed: as high as the text before it
            int raster = 0;
            float scale = 1;
            const FontMetrics m = metrics(lastSize, raster, scale);
            line.Ascent = m.Ascent;
            line.Height = m.LineSkip;
        }
        totalHeight += line.Height;
    }

    using engine::TextAnchor;
    const bool upper = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::UpperCenter ||
                       anchor == TextAnchor::UpperRight;
    const bool lower = anchor == TextAnchor::LowerLeft || anchor == TextAnchor::LowerCenter ||
                       anchor == TextAnchor::LowerRight;
    const bool left = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::MiddleLeft ||
                      anchor == TextAnchor::LowerLeft;
    const bool right = anchor == TextAnchor::UpperRight || anchor == TextAnchor::MiddleRight ||
                       anchor == TextAnchor::LowerRight;
    // Y grows upwards, so this is the top edge of the block. For a box from 100 to 200 and a
    // height of 40, upper gives 200, lower 140 and middle 170.
    float top = upper ? box.YMax() : lower ? box.YMin() + totalHeight : box.Center().y + totalHeight / 2;
    for (const Line& line : lines) {
        const float x = left ? box.XMin() : right ? box.XMax() - line.Width : box.Center().x - line.Width / 2;
        // All pieces of a line share this baseline, so a smaller run starts lower: its top is the
        // baseline plus its own ascent.
        const float baseline = top - line.Ascent;
        for (const Piece& piece : line.Pieces) {
            if (piece.Tex->Width == 0 || piece.Tex->Name.Name() == 0)
                continue;
            // Whole pixels keep glyphs drawn at their own size sharp.
            const float x0 = std::round(x + piece.X), y1 = std::round(baseline + piece.Ascent);
            const float x1 = x0 + float(piece.Tex->Width) * piece.Scale;
            const float y0 = y1 - float(piece.Tex->Height) * piece.Scale;
            Quad q;
            q.Corners = {engine::Vector2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            q.UvMin = {0, 1}; // the surface's first row is its top
            q.UvMax = {1, 0};
            q.Colour = piece.Colour;
            q.Texture = piece.Tex->Name.Name();
            out.push_back(q);
        }
        top -= line.Height;
    }
}

// Must come after drawing, as the quads hold only texture names and do not keep the textures
// alive.
void TextRenderer::EndFrame() {
    ++_frame;
    std::erase_if(_textures,
                  [&](const auto& entry) { return _frame - entry.second.LastUsed > KeepUnusedFrames; });
}

} // namespace app
