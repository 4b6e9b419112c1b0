#include "app/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace app {
namespace {

constexpr long long KeepUnusedFrames = 120;
constexpr int MaxPixelSize = 512;

} // namespace

TextRenderer::TextRenderer(std::string fontPath) : _fontPath(std::move(fontPath)) {
    if (!std::ifstream(_fontPath).good())
        throw std::runtime_error("font not found: " + _fontPath + " (Debian package fonts-dejavu-core)");
    Font(36); // fails now, not on the first text, when the file is not a font
}

TextRenderer::~TextRenderer() {
    _textures.clear();
    for (auto& [size, font] : _fonts)
        TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    if (auto it = _fonts.find(pixelSize); it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
    if (font == nullptr)
        throw std::runtime_error("cannot open font " + _fontPath + ": " + TTF_GetError());
    _fonts.emplace(pixelSize, font);
    return font;
}

const TextRenderer::Texture& TextRenderer::Get(const std::string& text, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    auto key = std::make_pair(text, pixelSize);
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second.LastUsed = _frame;
        return it->second;
    }
    Texture texture;
    texture.LastUsed = _frame;
    UncheckedDriverAllocations unchecked;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(Font(pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba != nullptr) {
            texture.Name = MakeTexture();
            texture.Width = rgba->w;
            texture.Height = rgba->h;
            glBindTexture(GL_TEXTURE_2D, texture.Name.Name());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba->pixels);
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

std::pair<int, int> TextRenderer::Measure(std::string_view text, int pixelSize) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Font(pixelSize), std::string(text).c_str(), &w, &h) != 0)
        return {0, 0};
    return {w, h};
}

void TextRenderer::Layout(std::string_view text, const TextLayout& layout, std::vector<Quad>& out) {
    struct PlacedRun {
        const Texture* Tex;
        float X, Ascent;
        engine::Color Colour;
    };
    struct PlacedLine {
        std::vector<PlacedRun> Runs;
        float Width = 0, Ascent = 0, Height = 0;
    };

    const int baseSize = std::max(1, int(std::lround(layout.FontSize)));
    std::vector<PlacedLine> lines;
    float totalHeight = 0;
    for (const TextLine& line : ParseRichText(text)) {
        PlacedLine placed;
        TTF_Font* baseFont = Font(baseSize);
        placed.Ascent = float(TTF_FontAscent(baseFont));
        placed.Height = float(TTF_FontLineSkip(baseFont));
        for (const TextRun& run : line) {
            const int size = std::max(1, int(std::lround(layout.FontSize * run.SizeFactor)));
            TTF_Font* font = Font(size);
            const Texture& tex = Get(run.Text, size);
            const float ascent = float(TTF_FontAscent(font));
            placed.Runs.push_back({&tex, placed.Width, ascent, run.Colour.value_or(layout.Colour)});
            placed.Width += float(tex.Width);
            placed.Ascent = std::max(placed.Ascent, ascent);
            placed.Height = std::max(placed.Height, float(TTF_FontLineSkip(font)));
        }
        totalHeight += placed.Height;
        lines.push_back(std::move(placed));
    }

    const engine::Rect& box = layout.Box;
    float top = box.YMax();
    if (layout.VerticalAlign == TextVerticalAlign::Middle)
        top = box.YMax() - (box.height - totalHeight) / 2;
    else if (layout.VerticalAlign == TextVerticalAlign::Bottom)
        top = box.YMin() + totalHeight;

    for (const PlacedLine& line : lines) {
        float left = box.XMin();
        if (layout.Align == TextAlign::Center)
            left = box.XMin() + (box.width - line.Width) / 2;
        else if (layout.Align == TextAlign::Right)
            left = box.XMax() - line.Width;
        const float baseline = top - line.Ascent;
        for (const PlacedRun& run : line.Runs) {
            if (run.Tex->Width == 0 || !run.Tex->Name.Name())
                continue;
            // Whole pixels keep the glyphs sharp.
            const float x0 = std::round(left + run.X);
            const float y1 = std::round(baseline + run.Ascent);
            const float x1 = x0 + float(run.Tex->Width), y0 = y1 - float(run.Tex->Height);
            Quad q;
            q.Corners = {engine::Vector2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            q.UvMin = {0, 1}; // the surface's first row is its top
            q.UvMax = {1, 0};
            q.Colour = run.Colour;
            q.Colour.a *= layout.Alpha;
            q.Texture = run.Tex->Name.Name();
            out.push_back(q);
        }
        top -= line.Height;
    }
}

void TextRenderer::EndFrame() {
    ++_frame;
    std::erase_if(_textures,
                  [&](const auto& entry) { return _frame - entry.second.LastUsed > KeepUnusedFrames; });
}

} // namespace app
