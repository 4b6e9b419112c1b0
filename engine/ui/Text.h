// A UI text: a string with rich-text tags, a font, a font size (canvas units) and a colour, placed in its
// rectangle by its alignment. Not a raycast target unless asked, so labels never swallow a press.
#pragma once

#include "engine/serialization/AssetRef.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    /// The text as set, tags included (UTF-8).
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::shared_ptr<const engine::Font>& GetFont() const { return _font.Shared(); }
    void SetFont(std::shared_ptr<const engine::Font> font) { _font = {std::move(font), {}}; }

    void Reflect(FieldVisitor& v) {
        Graphic::Reflect(v);
        v("Text", _text);
        v("Font", _font);
        v("FontSize", _fontSize);
        v("Alignment", _alignment);
    }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    /// The styled runs of the text at its font size and colour.
    const std::vector<TextRun>& Runs() const { return _runs.Of(_text, _fontSize, GetColor()); }

private:
    std::string _text;
    mutable RichTextRuns _runs;
    AssetRef<const engine::Font> _font;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
};

} // namespace engine
