// A text in the 3D world at its object's position, facing the camera. A line at font size S is
// S * UnitsPerFontSize world units high, times the object's scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/serialization/AssetRef.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class WorldText : public Component {
public:
    // At the default font size of 10 a line is 10 * 0.1 = 1 world unit high, before the object's
    // scale.
    static constexpr float UnitsPerFontSize = 0.1f;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::shared_ptr<const engine::Font>& GetFont() const { return _font.Shared(); }
    // Replaces the whole reference, so nothing of the previous one's second member stays beside
    // the new font.
    void SetFont(std::shared_ptr<const engine::Font> font) { _font = {std::move(font), {}}; }

    // The runs are left out because they follow from the text, size and colour listed here.
    void Reflect(FieldVisitor& v) {
        v("Text", _text);
        v("Font", _font);
        v("FontSize", _fontSize);
        v("Color", _color);
        v("Alignment", _alignment);
    }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    engine::Color GetColor() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    // Passes the current text, size and colour on every call, so the setters need not mark
    // anything as changed. The size handed over is the plain font size, without UnitsPerFontSize,
    // whereas WorldTextDraw carries world units.
    const std::vector<TextRun>& Runs() const { return _runs.Of(_text, _fontSize, _color); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _text;
    // Mutable so that the const Runs() can call on it.
    mutable RichTextRuns _runs;
    AssetRef<const engine::Font> _font;
    float _fontSize = 10;
    engine::Color _color = engine::Color::White();
    TextAnchor _alignment = TextAnchor::MiddleCenter;
};

} // namespace engine
