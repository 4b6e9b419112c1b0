/*
 * Turns a field handle into JSON text in one pass. WriteJson hands the field to a Writer, which
 * picks the Write overload for the kind the variant holds. Records, lists, dictionaries and owned
 * objects then call back into the same Writer as their visitor, so nesting in the text follows the
 * recursion. A stack of open containers, shared by the overloads, decides commas, member names and
 * indentation, so each Open needs its Close once the contents are written. Floats and strings go
 * through free functions that keep no state.
 */
#include "engine/serialization/JsonWriter.h"

#include "engine/core/GameObject.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

std::string FormatFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Both zeros compare equal here, so the sign bit is what tells -0.0 from 0.0.
    if (value == 0.0f)
        return std::signbit(value) ? "-0.0" : "0.0";

    // Shortest round-trip digits and decimal exponent, e.g. "-1.2345679e+08".
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    // atoi accepts the plus sign and leading zero of an exponent such as "+08"; std::from_chars
    // would refuse the plus.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());

    // Fixed notation unless the point would sit more than max(digits, 9) places right or 4 places left.
    const int scale = exponent + 1;
    // A float's shortest form has at most nine digits, so the limit works out as 9: 1e8 has scale
    // 9 and gives "100000000.0", 1e9 has scale 10 and gives "1E+09".
    const int maxDigits = std::max(count, 9);
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    // scale counts the digits before the point. 0.05 has digits "5" and scale -1, giving "0.", one
    // zero, then "5". 123456790 has digits "12345679" and scale 9, so one zero and ".0" follow
    // them. 6.8 has scale 1 and is split after the 6.
    if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
        out += ".0";
    } else {
        out += digits.substr(0, static_cast<std::size_t>(scale));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}

namespace {

constexpr char Hex[] = "0123456789abcdef";

// Writes one 16-bit unit as four hex digits. The highest code point passed in is U+2029, so no
// surrogate pair is needed.
void AppendUnicodeEscape(std::string& out, std::uint32_t unit) {
    out += "\\u";
    out += Hex[(unit >> 12) & 0xF];
    out += Hex[(unit >> 8) & 0xF];
    out += Hex[(unit >> 4) & 0xF];
    out += Hex[unit & 0xF];
}

// Length of the well-formed UTF-8 sequence at `s`, or 0.
std::size_t Utf8Length(std::string_view s, std::uint32_t& codePoint) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below,
    // hence the cast. The text must not be empty, since the first byte is read unchecked.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (b(i) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF decodes to 0x2F, which is below 0x80. Surrogates
    // and values past the Unicode range are not well-formed either.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string QuoteJsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    while (!text.empty()) {
        std::uint32_t cp = 0;
        std::size_t length = Utf8Length(text, cp);
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // a byte that is not UTF-8 becomes U+FFFD
            // Only one byte is dropped, and decoding resumes at the next. A cut-off sequence E2 82
            // at the end thus gives two replacement characters.
            text.remove_prefix(1);
            continue;
        }
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // JSON requires escapes below 0x20. The other three are Unicode line breaks, which
            // JSON allows raw but which are escaped here too.
            if (cp < 0x20 || cp == 0x85 || cp == 0x2028 || cp == 0x2029)
                AppendUnicodeEscape(out, cp);
            else
                out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    out += '"';
    return out;
}

std::string ObjectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // The walk runs from the object up to its root, so the names are joined in reverse.
    for (const GameObject* o = &object; o != nullptr; o = o->ParentObject())
        chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->Name();
    }
    return path;
}

namespace {

class Writer final : public FieldVisitor {
public:
    explicit Writer(bool indented) : _indented(indented) {}

    // Former names are for reading only.
    void Visit(std::string_view name, const Field& field, const FormerNames&) override {
        Separator();
        // List elements arrive with an empty name, which must not be written; only members of an
        // object get a name and colon.
        if (!_containers.empty() && _containers.back().IsObject) {
            _out += QuoteJsonString(name);
            _out += _indented ? ": " : ":";
        }
        Value(field);
    }

    void Value(const Field& field) {
        std::visit([&](auto&& f) { Write(f); }, field);
    }

    std::string Take() { return std::move(_out); }

private:
    struct Container {
        bool IsObject;
        bool Empty = true;
    };

    void Separator() {
        if (_containers.empty())
            return;
        Container& c = _containers.back();
        if (!c.Empty)
            _out += ',';
        c.Empty = false;
        NewLine();
    }
    void NewLine() {
        if (!_indented)
            return;
        _out += '\n';
        _out.append(_containers.size() * 2, ' ');
    }
    void Open(char bracket, bool isObject) {
        _out += bracket;
        _containers.push_back({isObject});
    }
    void Close(char bracket) {
        // The flag must be read before the pop, and the line break comes after it so that the
        // bracket lines up with the outer level. An empty container stays on one line, as "{}" or
        // "[]".
        const bool empty = _containers.back().Empty;
        _containers.pop_back();
        if (!empty)
            NewLine();
        _out += bracket;
    }

    void Write(std::int32_t* v) { _out += std::to_string(*v); }
    // JSON has no number literal for NaN or the infinities, so these are written as quoted words.
    void Write(float* v) {
        if (std::isfinite(*v))
            _out += FormatFloat(*v);
        else
            _out += QuoteJsonString(FormatFloat(*v));
    }
    void Write(bool* v) { _out += *v ? "true" : "false"; }
    void Write(std::string* v) { _out += QuoteJsonString(*v); }
    void Write(std::optional<std::string>* v) { _out += *v ? QuoteJsonString(**v) : "null"; }
    void Write(const EnumAccess& e) { _out += std::to_string(e.Ops->Get(e.Target)); }
    void Write(const RecordAccess& r) {
        Open('{', true);
        r.Reflect(r.Target, *this);
        Close('}');
    }
    void Write(const ListAccess& l) {
        Open('[', false);
        const std::size_t size = l.Ops->Size(l.Target);
        for (std::size_t i = 0; i < size; ++i)
            l.Ops->Element(l.Target, i, *this);
        Close(']');
    }
    void Write(const DictionaryAccess& d) {
        Open('{', true);
        d.Ops->ForEach(d.Target, *this);
        Close('}');
    }
    void Write(const ReferenceAccess& r) {
        if (r.Ops->IsNull(r.Target)) {
            _out += "null";
        } else if (r.Ops->Kind == ReferenceKind::SceneObject) {
            // A reference that is not null may still yield no scene object; it is then written as
            // null.
            GameObject* object = r.Ops->GetObject(r.Target);
            _out += object != nullptr ? QuoteJsonString(ObjectPath(*object)) : "null";
        } else {
            _out += QuoteJsonString(r.Ops->GetName(r.Target));
        }
    }
    void Write(const OwnedAccess& o) {
        const std::string type = o.Ops->HeldTypeName(o.Target);
        if (type.empty()) {
            _out += "null";
            return;
        }
        Open('{', true);
        // A Field needs a pointer to a non-const string, hence the copy.
        std::string typeName = type;
        // Going through Visit marks the object as non-empty, so the first field after the type
        // name gets its comma.
        Visit("$type", Field(&typeName), {});
        RecordAccess held = o.Ops->Held(o.Target);
        held.Reflect(held.Target, *this);
        Close('}');
    }

    bool _indented;
    std::string _out;
    std::vector<Container> _containers;
};

} // namespace

std::string WriteJson(const Field& value, bool indented) {
    Writer writer(indented);
    writer.Value(value);
    return writer.Take();
}

} // namespace engine
