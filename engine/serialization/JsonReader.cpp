#include "engine/serialization/JsonReader.h"

#include "engine/text/Ascii.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

JsonException::JsonException(std::string member, std::string reason)
    : FormatException(member.empty() ? reason : "Member '" + member + "': " + reason),
      _member(std::move(member)), _reason(std::move(reason)) {}

namespace {

using Json = nlohmann::ordered_json;

// Library messages quote the input: keep them short and printable.
std::string CleanMessage(std::string_view message) {
    if (auto close = message.find("] ");
        message.starts_with("[json.exception.") && close != std::string::npos)
        message.remove_prefix(close + 2);
    std::string out;
    for (char c : message.substr(0, 240)) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    if (message.size() > 240)
        out += "...";
    return out;
}

struct Scalar {
    enum Kind { Null, Bool, Int, UInt, Float, String };
    explicit Scalar(Kind type) : Type(type) {}
    Kind Type;
    bool B = false;
    std::int64_t I = 0;
    std::uint64_t U = 0;
    double D = 0;
    std::string_view Raw; // number text, when the parser kept it
    std::string* S = nullptr;
};

std::string Describe(const Scalar& s) {
    switch (s.Type) {
    case Scalar::Null:
        return "null";
    case Scalar::Bool:
        return s.B ? "true" : "false";
    case Scalar::Int:
        return "the integer " + std::to_string(s.I);
    case Scalar::UInt:
        return "the integer " + std::to_string(s.U);
    case Scalar::Float:
        return "the number " + (s.Raw.empty() ? std::to_string(s.D) : std::string(s.Raw));
    case Scalar::String:
        return "a string";
    }
    return "a value";
}

struct ExpectedName {
    std::string operator()(std::int32_t*) const { return "a 32-bit integer"; }
    std::string operator()(float*) const { return "a float"; }
    std::string operator()(bool*) const { return "a boolean"; }
    std::string operator()(std::string*) const { return "a string"; }
    std::string operator()(std::optional<std::string>*) const { return "a string or null"; }
    std::string operator()(const EnumAccess& e) const { return "a " + e.Ops->TypeName() + " value"; }
    std::string operator()(const RecordAccess& r) const { return "an object (" + r.TypeName() + ")"; }
    std::string operator()(const ListAccess& l) const {
        return l.Ops->FixedSize ? "a list of " + std::to_string(l.Ops->FixedSize) + " elements" : "a list";
    }
    std::string operator()(const DictionaryAccess&) const { return "an object"; }
    std::string operator()(const ReferenceAccess& r) const {
        const char* what = r.Ops->Kind == ReferenceKind::SceneObject ? "a path to " : "the name of ";
        return std::string(what) + (r.Ops->Kind == ReferenceKind::Template ? "a template of " : "") +
               r.Ops->TypeName() + " or null";
    }
    std::string operator()(const OwnedAccess& o) const {
        return "an object with \"$type\" (" + o.Ops->BaseName() + ") or null";
    }
};

std::string Expected(const Field& f) {
    return std::visit(ExpectedName{}, f);
}

class Reader {
public:
    Reader(Field root, const JsonReadOptions& options) : _root(root), _options(options) {}

    bool NullRoot() const { return _nullRoot; }

    // ---- the parser's events ----
    bool null() { return OnScalar(Scalar(Scalar::Null)); }
    bool boolean(bool b) {
        Scalar s(Scalar::Bool);
        s.B = b;
        return OnScalar(s);
    }
    bool number_integer(std::int64_t i) {
        Scalar s(Scalar::Int);
        s.I = i;
        return OnScalar(s);
    }
    bool number_unsigned(std::uint64_t u) {
        Scalar s(Scalar::UInt);
        s.U = u;
        return OnScalar(s);
    }
    bool number_float(double d, const std::string& raw) {
        Scalar s(Scalar::Float);
        s.D = d;
        s.Raw = raw;
        return OnScalar(s);
    }
    bool string(std::string& text) {
        Scalar s(Scalar::String);
        s.S = &text;
        return OnScalar(s);
    }
    bool binary(Json::binary_t&) { Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return OnOpen(true); }
    bool start_array(std::size_t) { return OnOpen(false); }
    bool key(std::string& name) {
        if (_skipDepth > 0)
            return true;
        Frame& top = _frames.back();
        top.Key = name;
        top.Pending.reset();
        if (top.Type == Frame::OwnedHeader) {
            if (name != "$type")
                Fail("expected \"$type\" as the first member, naming a " + top.Owned.Ops->BaseName() +
                     " type");
            top.AwaitingType = true;
            return true;
        }
        if (top.Type == Frame::DictionaryFrame) {
            FieldCollector slot;
            try {
                top.Dictionary.Ops->Insert(top.Dictionary.Target, name, slot);
            } catch (const FormatException& e) {
                Fail(e.what());
            }
            top.Pending = slot.Fields.at(0).Value;
            return true;
        }
        const FieldCollector::Entry* match = nullptr;
        for (const auto& f : top.Fields)
            if (f.Name == name) {
                match = &f;
                break;
            }
        if (match == nullptr)
            for (const auto& f : top.Fields)
                if (EqualsIgnoreCase(f.Name, name)) {
                    match = &f;
                    break;
                }
        if (match != nullptr)
            top.Pending = match->Value;
        else if (_options.RejectUnknownMembers)
            Fail("unknown member of " + top.RecordType);
        return true;
    }
    bool end_object() {
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        if (_frames.back().Type == Frame::OwnedHeader)
            Fail("expected \"$type\" as the first member, naming a " + _frames.back().Owned.Ops->BaseName() +
                 " type");
        _frames.pop_back();
        return true;
    }
    bool end_array() {
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        Frame& top = _frames.back();
        if (const std::size_t n = top.List.Ops->FixedSize; n != 0 && top.Count != n) {
            top.Closing = true;
            Fail("expected " + std::to_string(n) + " elements, got " + std::to_string(top.Count));
        }
        _frames.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        Fail("malformed JSON: " + CleanMessage(e.what()));
    }

    std::string Path() const {
        std::string path;
        for (const Frame& f : _frames) {
            if (f.Type == Frame::ListFrame) {
                if (f.Count > 0 && !f.Closing)
                    path += "[" + std::to_string(f.Count - 1) + "]";
            } else if (!f.Key.empty() && !(f.Type == Frame::OwnedHeader)) {
                if (!path.empty())
                    path += '.';
                path += f.Key;
            }
        }
        return path;
    }

    [[noreturn]] void Fail(const std::string& reason) const { throw JsonException(Path(), reason); }

private:
    struct Frame {
        enum Kind { RecordFrame, ListFrame, DictionaryFrame, OwnedHeader } Type = RecordFrame;
        std::vector<FieldCollector::Entry> Fields; // Record
        std::string RecordType;
        ListAccess List{nullptr, nullptr};
        DictionaryAccess Dictionary{nullptr, nullptr};
        OwnedAccess Owned{nullptr, nullptr};
        std::optional<Field> Pending; // Record and Dictionary: the target of the next value
        std::string Key;
        std::size_t Count = 0; // List
        bool AwaitingType = false;
        bool Closing = false;
    };

    // The field the next value goes to; nullopt to skip it.
    std::optional<Field> Next(bool& isRoot) {
        isRoot = false;
        if (_frames.empty()) {
            if (_rootTaken)
                Fail("unexpected value after the top-level value");
            _rootTaken = true;
            isRoot = true;
            return _root;
        }
        Frame& top = _frames.back();
        if (top.Type == Frame::ListFrame) {
            if (!top.List.Ops->Append(top.List.Target, top.Count))
                Fail("expected " + std::to_string(top.List.Ops->FixedSize) + " elements, got more");
            FieldCollector element;
            top.List.Ops->Element(top.List.Target, top.Count, element);
            ++top.Count;
            return element.Fields.at(0).Value;
        }
        std::optional<Field> pending = top.Pending;
        top.Pending.reset();
        return pending;
    }

    void CheckDepth() const {
        if (static_cast<int>(_frames.size()) + _skipDepth > _options.MaxDepth)
            Fail("nesting deeper than " + std::to_string(_options.MaxDepth) + " levels");
    }

    bool OnOpen(bool isObject) {
        if (_skipDepth > 0) {
            ++_skipDepth;
            CheckDepth();
            return true;
        }
        if (!_frames.empty() && _frames.back().Type == Frame::OwnedHeader)
            Fail("\"$type\" must be a type name, got " + std::string(isObject ? "an object" : "a list"));
        bool isRoot = false;
        std::optional<Field> target = Next(isRoot);
        if (!target) {
            _skipDepth = 1;
            CheckDepth();
            return true;
        }
        if (isRoot && !isObject)
            Fail("expected an object at the top level, got a list");
        Frame frame;
        if (isObject) {
            if (auto* r = std::get_if<RecordAccess>(&*target)) {
                frame.Type = Frame::RecordFrame;
                frame.Fields = CollectFields(*r);
                frame.RecordType = r->TypeName();
            } else if (auto* d = std::get_if<DictionaryAccess>(&*target)) {
                frame.Type = Frame::DictionaryFrame;
                frame.Dictionary = *d;
                d->Ops->Clear(d->Target);
            } else if (auto* o = std::get_if<OwnedAccess>(&*target)) {
                frame.Type = Frame::OwnedHeader;
                frame.Owned = *o;
            } else {
                Fail("expected " + Expected(*target) + ", got an object");
            }
        } else {
            if (auto* l = std::get_if<ListAccess>(&*target)) {
                frame.Type = Frame::ListFrame;
                frame.List = *l;
                l->Ops->Clear(l->Target);
            } else {
                Fail("expected " + Expected(*target) + ", got a list");
            }
        }
        _frames.push_back(std::move(frame));
        CheckDepth();
        return true;
    }

    bool OnScalar(const Scalar& s) {
        if (_skipDepth > 0)
            return true;
        if (!_frames.empty() && _frames.back().Type == Frame::OwnedHeader) {
            Frame& top = _frames.back();
            if (s.Type != Scalar::String)
                Fail("\"$type\" must be a type name, got " + Describe(s));
            if (!top.Owned.Ops->Create(top.Owned.Target, *s.S))
                Fail("unknown " + top.Owned.Ops->BaseName() + " type '" + *s.S + "'");
            RecordAccess held = top.Owned.Ops->Held(top.Owned.Target);
            top.Type = Frame::RecordFrame;
            top.Fields = CollectFields(held);
            top.RecordType = *s.S;
            top.AwaitingType = false;
            return true;
        }
        bool isRoot = false;
        std::optional<Field> target = Next(isRoot);
        if (!target)
            return true;
        if (isRoot) {
            if (s.Type == Scalar::Null) {
                _nullRoot = true;
                return true;
            }
            Fail("expected an object at the top level, got " + Describe(s));
        }
        std::visit([&](auto&& f) { Assign(f, s); }, *target);
        return true;
    }

    [[noreturn]] void Mismatch(const Field& f, const Scalar& s) const {
        Fail("expected " + Expected(f) + ", got " + Describe(s));
    }

    void Assign(std::int32_t* f, const Scalar& s) const {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min(),
                       hi = std::numeric_limits<std::int32_t>::max();
        if (s.Type == Scalar::Int && s.I >= lo && s.I <= hi)
            *f = static_cast<std::int32_t>(s.I);
        else if (s.Type == Scalar::UInt && s.U <= static_cast<std::uint64_t>(hi))
            *f = static_cast<std::int32_t>(s.U);
        else if (s.Type == Scalar::Int || s.Type == Scalar::UInt)
            Fail("expected a 32-bit integer, got " + Describe(s) + ", which is out of range");
        else
            Mismatch(f, s);
    }
    void Assign(float* f, const Scalar& s) const {
        switch (s.Type) {
        case Scalar::Int:
            *f = static_cast<float>(s.I);
            return;
        case Scalar::UInt:
            *f = static_cast<float>(s.U);
            return;
        case Scalar::Float: {
            float value = 0;
            if (!s.Raw.empty()) {
                auto [end, error] = std::from_chars(s.Raw.data(), s.Raw.data() + s.Raw.size(), value);
                if (error == std::errc() && end == s.Raw.data() + s.Raw.size()) {
                    *f = value;
                    return;
                }
            }
            if (std::fabs(s.D) > static_cast<double>(std::numeric_limits<float>::max()))
                Fail("expected a float, got " + Describe(s) + ", which is out of range");
            *f = static_cast<float>(s.D);
            return;
        }
        case Scalar::String:
            if (*s.S == "NaN")
                *f = std::numeric_limits<float>::quiet_NaN();
            else if (*s.S == "Infinity")
                *f = std::numeric_limits<float>::infinity();
            else if (*s.S == "-Infinity")
                *f = -std::numeric_limits<float>::infinity();
            else
                Mismatch(f, s);
            return;
        default:
            Mismatch(f, s);
        }
    }
    void Assign(bool* f, const Scalar& s) const {
        if (s.Type != Scalar::Bool)
            Mismatch(f, s);
        *f = s.B;
    }
    void Assign(std::string* f, const Scalar& s) const {
        if (s.Type != Scalar::String)
            Mismatch(f, s);
        *f = std::move(*s.S);
    }
    void Assign(std::optional<std::string>* f, const Scalar& s) const {
        if (s.Type == Scalar::Null)
            f->reset();
        else if (s.Type == Scalar::String)
            *f = std::move(*s.S);
        else
            Mismatch(f, s);
    }
    void Assign(const EnumAccess& f, const Scalar& s) const {
        bool ok = false;
        const auto names = f.Ops->Names();
        const auto named = [&](std::int64_t value) {
            if (names.empty())
                return true;
            for (const auto& n : names)
                if (n.Value == value)
                    return true;
            return false;
        };
        if (s.Type == Scalar::Int)
            ok = named(s.I) && f.Ops->Set(f.Target, s.I);
        else if (s.Type == Scalar::UInt)
            ok = s.U <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                 named(static_cast<std::int64_t>(s.U)) &&
                 f.Ops->Set(f.Target, static_cast<std::int64_t>(s.U));
        else if (s.Type == Scalar::String) {
            const EnumName* match = nullptr;
            for (const auto& n : names)
                if (n.Name == *s.S)
                    match = &n;
            if (match == nullptr)
                for (const auto& n : names)
                    if (EqualsIgnoreCase(n.Name, *s.S))
                        match = &n;
            if (match == nullptr)
                Fail("expected " + Expected(f) + ", got the unknown name '" + *s.S + "'");
            ok = f.Ops->Set(f.Target, match->Value);
        } else {
            Mismatch(f, s);
        }
        if (!ok)
            Fail("expected " + Expected(f) + ", got " + Describe(s) + ", which is out of range");
    }
    void Assign(const RecordAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const ListAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const DictionaryAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const OwnedAccess& f, const Scalar& s) const {
        if (s.Type != Scalar::Null)
            Mismatch(f, s);
        f.Ops->Clear(f.Target);
    }
    void Assign(const ReferenceAccess& f, const Scalar& s) const {
        if (s.Type == Scalar::Null) {
            f.Ops->Clear(f.Target);
            return;
        }
        if (s.Type != Scalar::String)
            Mismatch(f, s);
        const std::string& name = *s.S;
        if (_options.Resolver == nullptr)
            Fail("the reference '" + name + "' cannot be resolved here");
        try {
            switch (f.Ops->Kind) {
            case ReferenceKind::SceneObject: {
                GameObject* object = _options.Resolver->FindObject(name);
                if (object == nullptr)
                    Fail("no object at the path '" + name + "'");
                if (!f.Ops->AssignObject(f.Target, *object))
                    Fail("the object '" + name + "' has no " + f.Ops->TypeName());
                return;
            }
            case ReferenceKind::Template: {
                auto found = _options.Resolver->FindTemplate(name);
                if (!found)
                    Fail("no template named '" + name + "'");
                if (!f.Ops->AssignShared(f.Target, found, name))
                    Fail("the template '" + name + "' has no " + f.Ops->TypeName() + " on its root");
                return;
            }
            case ReferenceKind::Asset: {
                auto found = _options.Resolver->FindAsset(name, f.Ops->AssetType());
                if (!found)
                    Fail("no " + f.Ops->TypeName() + " asset named '" + name + "'");
                if (!f.Ops->AssignShared(f.Target, found, name))
                    Fail("the asset '" + name + "' is not a " + f.Ops->TypeName());
                return;
            }
            }
        } catch (const JsonException&) {
            throw;
        } catch (const FormatException& e) {
            Fail(e.what());
        }
    }

    Field _root;
    const JsonReadOptions& _options;
    std::vector<Frame> _frames;
    int _skipDepth = 0;
    bool _rootTaken = false;
    bool _nullRoot = false;
};

bool IsBlank(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

void Replay(const Json& value, Reader& reader) {
    switch (value.type()) {
    case Json::value_t::null:
        reader.null();
        return;
    case Json::value_t::boolean:
        reader.boolean(value.get<bool>());
        return;
    case Json::value_t::number_integer:
        reader.number_integer(value.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        reader.number_unsigned(value.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        reader.number_float(value.get<double>(), std::string());
        return;
    case Json::value_t::string: {
        std::string text = value.get<std::string>();
        reader.string(text);
        return;
    }
    case Json::value_t::object:
        reader.start_object(value.size());
        for (const auto& [name, member] : value.items()) {
            std::string key = name;
            reader.key(key);
            Replay(member, reader);
        }
        reader.end_object();
        return;
    case Json::value_t::array:
        reader.start_array(value.size());
        for (const auto& element : value)
            Replay(element, reader);
        reader.end_array();
        return;
    default:
        reader.Fail("binary values are not JSON");
    }
}

} // namespace

// The parser takes a NUL byte for the end of the input; in JSON text it is never valid.
void RejectNulBytes(std::string_view text) {
    if (auto at = text.find('\0'); at != std::string_view::npos)
        throw JsonException("", "malformed JSON: a NUL byte at offset " + std::to_string(at));
}

bool ReadJson(std::string_view text, const Field& target, const JsonReadOptions& options) {
    if (IsBlank(text))
        return false;
    RejectNulBytes(text);
    Reader reader(target, options);
    try {
        Json::sax_parse(text.data(), text.data() + text.size(), &reader,
                        nlohmann::detail::input_format_t::json, true);
    } catch (const JsonException&) {
        throw;
    } catch (const nlohmann::json::exception& e) {
        throw JsonException(reader.Path(), "malformed JSON: " + CleanMessage(e.what()));
    }
    return !reader.NullRoot();
}

void ReadJsonValue(const nlohmann::ordered_json& value, const Field& target, const JsonReadOptions& options) {
    Reader reader(target, options);
    Replay(value, reader);
}

nlohmann::ordered_json ParseJsonDocument(std::string_view text, int maxDepth) {
    RejectNulBytes(text);
    try {
        return Json::parse(
            text.data(), text.data() + text.size(),
            [maxDepth](int depth, Json::parse_event_t, Json&) {
                if (depth > maxDepth)
                    throw JsonException("", "nesting deeper than " + std::to_string(maxDepth) + " levels");
                return true;
            },
            true, false);
    } catch (const nlohmann::json::exception& e) {
        throw JsonException("", "malformed JSON: " + CleanMessage(e.what()));
    }
}

} // namespace engine
