/*
 * Reads JSON into typed fields by handling parser events one at a time. Reader keeps a stack of
 * frames, one for each open object or list it is reading, and the top frame tells it which field
 * the next value goes to. DocumentBuilder handles the same events but builds a document, and
 * Replay turns a document back into events, so text and documents go through one set of rules.
 * Reader also uses a DocumentBuilder to hold a value given under a former name until its record
 * ends. Errors are thrown as JsonException, with the path of the member where one is known, and
 * fields written before the error keep their new values.
 */
#include "engine/serialization/JsonReader.h"

#include "engine/core/Log.h"

#include "engine/text/Ascii.h"
#include "engine/text/NumberParse.h"
#include "engine/text/Utf.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

// The base class is initialized first, so the message is put together before the two strings are
// moved into the members. Member "a.b" with reason "x" gives "Member 'a.b': x"; an empty member
// gives the reason alone.
JsonException::JsonException(std::string member, std::string reason)
    : FormatException(member.empty() ? reason : "Member '" + member + "': " + reason),
      _member(std::move(member)), _reason(std::move(reason)) {}

namespace {

using Json = nlohmann::ordered_json;

// Library messages quote the input: keep them short and printable.
std::string CleanMessage(std::string_view message) {
    // Drops the library's own tag: "[json.exception.parse_error.101] parse error" becomes "parse
    // error". Adding 2 skips the bracket and the space after it.
    if (auto close = message.find("] ");
        message.starts_with("[json.exception.") && close != std::string::npos)
        message.remove_prefix(close + 2);
    std::string out;
    // Works on bytes, not characters: a two-byte UTF-8 letter becomes two question marks, and the
    // cut at 240 cannot leave half a character behind.
    for (char c : message.substr(0, 240)) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    // The size is measured after the tag was removed, so a text of exactly 240 bytes gets no dots.
    if (message.size() > 240)
        out += "...";
    return out;
}

// ---- numbers: one reading for text and for parsed documents ----

// Halfway between the largest float and 2^128: anything below rounds to a finite float.
constexpr double FloatRoundingLimit = 0x1.ffffffp+127;

// A JSON number's text as a float, rounded once from the decimal text; nullopt beyond the float range.
std::optional<float> FloatFromText(std::string_view text) {
    float value = 0;
    // A failed parse and an infinite result are treated alike, so 1e39 gives nullopt whichever way
    // the parser reports it. The invariant culture keeps the decimal sign a point on every
    // machine.
    if (!TryParseFloat(text, Culture::Invariant(), value) || std::isinf(value))
        return std::nullopt;
    return value;
}

// The value a document keeps for a number with a fraction or an exponent: the float it reads as (exactly
// representable as a double, so reading it again changes nothing), or the parsed double when it is beyond
// the float range, so that the reader still reports it as such.
double DocumentFloat(double parsed, std::string_view text) {
    // 0.1 is kept as 0.10000000149011612, the float nearest to it; 1e39 has no float and stays
    // 1e39.
    if (auto value = FloatFromText(text))
        return static_cast<double>(*value);
    return parsed;
}

[[noreturn]] void Malformed(const std::string& member, const nlohmann::detail::exception& e) {
    throw JsonException(member, "malformed JSON: " + CleanMessage(e.what()));
}

// Builds a document from the parser's events. Unlike the library's own parser it keeps every member of an
// object, a repeated name too, in the order of the text, and reads numbers as DocumentFloat does: replaying
// the document into the reader then gives what reading the text gives.
class DocumentBuilder {
public:
    // The limit counts only the levels inside this document. Reader adds its own open levels
    // through CheckDepth when it uses a builder for a kept value.
    explicit DocumentBuilder(int maxDepth) : _maxDepth(maxDepth) {}

    /// Open objects and lists.
    int Depth() const { return static_cast<int>(_open.size()); }
    /// Whether a whole value has been read.
    bool Complete() const { return _complete; }
    // Moves the document out, so it is called once, after the last event.
    Json Take() { return std::move(_root); }

    // The handlers return true so that the parser goes on. Failures are thrown and not returned as
    // false.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool b) { return Add(Json(b)); }
    bool number_integer(std::int64_t i) { return Add(Json(i)); }
    bool number_unsigned(std::uint64_t u) { return Add(Json(u)); }
    bool number_float(double d, const std::string& text) { return Add(Json(DocumentFloat(d, text))); }
    bool string(std::string& text) { return Add(Json(std::move(text))); }
    bool binary(Json::binary_t&) { throw JsonException("", "binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(std::string& name) {
        // Held until the value arrives; Place then moves it into the new member.
        _key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        Malformed("", e);
    }

private:
    // Stores a value where the open container expects it and returns the stored one, so that Open
    // can keep a pointer to it. With nothing open, the value is the root.
    Json& Place(Json value, bool container) {
        if (_open.empty()) {
            _root = std::move(value);
            // A scalar root is whole at once; an object or list is whole only when its Close has
            // run.
            _complete = !container;
            return _root;
        }
        Json& top = *_open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        // Straight onto the member list: the map's own insert would drop a repeated name.
        auto& members = static_cast<Json::object_t::Container&>(top.get_ref<Json::object_t&>());
        members.emplace_back(std::move(_key), std::move(value));
        return members.back().second;
    }
    bool Add(Json value) {
        Place(std::move(value), false);
        return true;
    }
    bool Open(Json value) {
        // Tested before the new level is stored, so exactly _maxDepth levels are allowed: with a
        // limit of 2, [[1]] passes and [[[1]]] throws at the third bracket.
        if (Depth() >= _maxDepth)
            throw JsonException("", "nesting deeper than " + std::to_string(_maxDepth) + " levels");
        _open.push_back(&Place(std::move(value), true));
        return true;
    }
    bool Close() {
        // Closing the outermost container empties the stack, and that marks the document as whole.
        _open.pop_back();
        _complete = _open.empty();
        return true;
    }

    int _maxDepth;
    Json _root;
    // Only the innermost open value grows, and none of its elements is open: these never move.
    std::vector<Json*> _open;
    std::string _key;
    bool _complete = false;
};

// Feeds a document to a reader as the parser would have.
template <class Handler>
void Replay(const Json& value, Handler& reader) {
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
        // A document keeps no number text. The empty string makes Reader take the double and test
        // it against FloatRoundingLimit.
        reader.number_float(value.get<double>(), std::string());
        return;
    case Json::value_t::string: {
        // Handlers may move the string out of their argument, so they get a copy and the document
        // stays intact. The member names below are copied for the same reason.
        std::string text = value.get<std::string>();
        reader.string(text);
        return;
    }
    case Json::value_t::object:
        reader.start_object(value.size());
        for (const auto& [name, member] : value.items()) {
            std::string key = name;
            reader.key(key);
            // One call deeper for each level of nesting. The handler's start_object or start_array
            // has checked the depth by then, so a document that is too deep throws before the
            // recursion goes further.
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
        throw JsonException("", "binary values are not JSON");
    }
}

// One value event in a single form, so that the assignment code needs one signature per field
// type. Only the member that belongs to Type has a meaning. Raw and S refer to memory owned by the
// caller of the event and are valid only while it is handled; S is not const, so the text can be
// moved into the field.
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

// Longest part of a number's text that an error message quotes, in bytes.
constexpr std::size_t NUMBER_TEXT_LENGTH = 40;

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
    case Scalar::Float: {
        if (!s.Raw.empty()) // as written, cut to a readable length
            return "the number " + Log::Shortened(s.Raw, NUMBER_TEXT_LENGTH);
        // to_chars writes the shortest text that reads back as the same double. The longest, such
        // as -1.7976931348623157e+308, has 24 characters, so 32 are enough. It adds no terminator,
        // hence the end pointer.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, s.D).ptr;
        return "the number " + std::string(text, end);
    }
    case Scalar::String:
        return "a string";
    }
    return "a value";
}

// Wording for each kind of field, chosen by overload. The pointers serve only to pick the overload
// and are not read. std::visit needs an overload for every alternative of Field, so a new
// alternative does not compile until it has one here.
struct ExpectedName {
    std::string operator()(std::int32_t*) const { return "a 32-bit integer"; }
    std::string operator()(float*) const { return "a float"; }
    std::string operator()(bool*) const { return "a boolean"; }
    std::string operator()(std::string*) const { return "a string"; }
    std::string operator()(std::optional<std::string>*) const { return "a string or null"; }
    std::string operator()(const EnumAccess& e) const { return "a " + e.Ops->TypeName() + " value"; }
    std::string operator()(const RecordAccess& r) const { return "an object (" + r.TypeName() + ")"; }
    std::string operator()(const ListAccess& l) const {
        // A FixedSize of 0 means a list of any length.
        return l.Ops->FixedSize ? "a list of " + std::to_string(l.Ops->FixedSize) + " elements" : "a list";
    }
    std::string operator()(const DictionaryAccess&) const { return "an object"; }
    std::string operator()(const ReferenceAccess& r) const {
        // The three kinds read "a path to T or null", "the name of a template of T or null" and,
        // for an asset, "the name of T or null".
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

// Writes values straight into their fields as events arrive. It is in one of three states: keeping
// a former-name value (_capture is set), skipping the value of an unknown member (_skipDepth above
// 0), or reading. The first two do not overlap, because a capture starts only at a key that is
// being read, and skipping starts only when no capture is running.
class Reader {
public:
    // The options are held by reference and must outlive the reader; the root field is copied.
    Reader(Field root, const JsonReadOptions& options) : _root(root), _options(options) {}

    // True after a top-level null, in which case the target was left untouched.
    bool NullRoot() const { return _nullRoot; }

    // ---- the parser's events ----
    bool null() {
        // While a former-name value is being kept, events go to the builder instead of a field.
        // Captured then checks whether this one completed the value.
        if (_capture)
            return Captured(_capture->null());
        return OnScalar(Scalar(Scalar::Null));
    }
    bool boolean(bool b) {
        if (_capture)
            return Captured(_capture->boolean(b));
        Scalar s(Scalar::Bool);
        s.B = b;
        return OnScalar(s);
    }
    bool number_integer(std::int64_t i) {
        if (_capture)
            return Captured(_capture->number_integer(i));
        Scalar s(Scalar::Int);
        s.I = i;
        return OnScalar(s);
    }
    bool number_unsigned(std::uint64_t u) {
        if (_capture)
            return Captured(_capture->number_unsigned(u));
        Scalar s(Scalar::UInt);
        s.U = u;
        return OnScalar(s);
    }
    bool number_float(double d, const std::string& raw) {
        if (_capture)
            return Captured(_capture->number_float(d, raw));
        Scalar s(Scalar::Float);
        s.D = d;
        s.Raw = raw;
        return OnScalar(s);
    }
    bool string(std::string& text) {
        if (_capture)
            return Captured(_capture->string(text));
        Scalar s(Scalar::String);
        s.S = &text;
        return OnScalar(s);
    }
    bool binary(Json::binary_t&) { Fail("binary values are not JSON"); }
    bool start_object(std::size_t n) {
        if (_capture) {
            // The builder knows only its own levels, so the level about to open is tested here
            // with the frames around it. With MaxDepth 3 and two frames open, a kept value may
            // open one level; a second gives 2 + 1 + 1 = 4 and throws.
            CheckDepth(1);
            // An opening bracket cannot complete a value, so this does not go through Captured.
            return _capture->start_object(n);
        }
        return OnOpen(true);
    }
    bool start_array(std::size_t n) {
        if (_capture) {
            CheckDepth(1);
            return _capture->start_array(n);
        }
        return OnOpen(false);
    }
    bool key(std::string& name) {
        if (_capture)
            return _capture->key(name);
        if (_skipDepth > 0)
            return true;
        Frame& top = _frames.back();
        top.Key = name;
        // Cleared before the lookup, so that an unknown name leaves no target and Next tells the
        // caller to skip the value.
        top.Pending.reset();
        // The fields of an owned object are unknown until its type has been named and the object
        // created. The type must therefore come first, since a member before it would have nowhere
        // to go.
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
                // Insert reports the new entry's value through the collector, and that becomes the
                // target of the next event. Its exceptions know nothing of the position in the
                // JSON, so they are thrown again with the path.
                top.Dictionary.Ops->Insert(top.Dictionary.Target, name, slot);
            } catch (const FormatException& e) {
                Fail(e.what());
            }
            top.Pending = slot.Fields.at(0).Value;
            return true;
        }
        const auto [index, former] = FindField(top.Fields, name);
        if (index == NoField) {
            // When unknown members are allowed, the whole value is skipped, however deeply nested,
            // though it still counts toward the depth limit.
            if (_options.RejectUnknownMembers)
                Fail("unknown member of " +
                     (top.RecordTypeName != nullptr ? top.RecordTypeName() : top.RecordType));
        } else if (former) {
            // Kept aside: it applies only when the record has no member of the current name.
            top.FormerIndex = index;
            _capture.emplace(_options.MaxDepth);
        } else {
            top.Pending = top.Fields[index].Value;
            // Noted so that a former name elsewhere in the record loses, whatever the order: with
            // "old" a former name of "new", both {"old":1,"new":2} and {"new":2,"old":1} give 2.
            if (!top.Fields[index].Former.Empty())
                top.ReadUnderName.push_back(index);
        }
        return true;
    }
    bool end_object() {
        if (_capture)
            return Captured(_capture->end_object());
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        // Still a header at the closing brace means the object was empty, because its first member
        // would have failed or named the type.
        if (_frames.back().Type == Frame::OwnedHeader)
            Fail("expected \"$type\" as the first member, naming a " + _frames.back().Owned.Ops->BaseName() +
                 " type");
        // Runs while the frame is still on the stack: it needs the frame's fields, and error paths
        // need its key.
        ApplyFormerNames();
        _frames.pop_back();
        return true;
    }
    bool end_array() {
        if (_capture)
            return Captured(_capture->end_array());
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        Frame& top = _frames.back();
        // Catches a fixed-size list that is too short; Next catches one that is too long. For a
        // size of 3, [1,2] gives "expected 3 elements, got 2". Closing makes the path name the
        // list and not its last element.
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

    // Joins the frames from the outermost in: key "items", a list on its third element and key
    // "name" give "items[2].name". Count already includes the element being read, hence the minus
    // one. A header frame adds nothing, so a bad "$type" is reported at the object that holds it.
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
    static constexpr std::size_t NoField = static_cast<std::size_t>(-1);

    // A value given under a former name, applied when the record ends.
    struct FormerMember {
        // Index is the position in the frame's Fields. Key is the name as the JSON wrote it, so
        // that an error in the value names what the user sees there.
        std::size_t Index;
        std::string Key;
        Json Value;
    };

    // One open object or list. Type decides which of the members below are in use. An owned object
    // starts as OwnedHeader and turns into a RecordFrame in place once its type is known.
    struct Frame {
        enum Kind { RecordFrame, ListFrame, DictionaryFrame, OwnedHeader } Type = RecordFrame;
        std::vector<FieldCollector::Entry> Fields; // Record
        std::vector<std::size_t> ReadUnderName;    // fields with former names read under their current one
        std::vector<FormerMember> Former;
        std::size_t FormerIndex = NoField; // the field of the former-name value being kept
        // The record's type for messages: named by "$type", or worked out only when a message needs it.
        std::string RecordType;
        std::string (*RecordTypeName)() = nullptr;
        ListAccess List{nullptr, nullptr};
        DictionaryAccess Dictionary{nullptr, nullptr};
        OwnedAccess Owned{nullptr, nullptr};
        std::optional<Field> Pending; // Record and Dictionary: the target of the next value
        std::string Key;
        // Elements handed out so far, including the one being read.
        std::size_t Count = 0; // List
        bool AwaitingType = false;
        bool Closing = false;
    };

    // The field the next value goes to; nullopt to skip it.
    std::optional<Field> Next(bool& isRoot) {
        isRoot = false;
        if (_frames.empty()) {
            // The root target is handed out once; a second top-level value has no field to go to.
            if (_rootTaken)
                Fail("unexpected value after the top-level value");
            _rootTaken = true;
            isRoot = true;
            return _root;
        }
        Frame& top = _frames.back();
        if (top.Type == Frame::ListFrame) {
            // Append is called before the element is asked for, and its refusal is reported as a
            // list that is too long. Count is still the index of the new element here.
            if (!top.List.Ops->Append(top.List.Target, top.Count))
                Fail("expected " + std::to_string(top.List.Ops->FixedSize) + " elements, got more");
            FieldCollector element;
            top.List.Ops->Element(top.List.Target, top.Count, element);
            ++top.Count;
            return element.Fields.at(0).Value;
        }
        std::optional<Field> pending = top.Pending;
        // A target serves one value only; the next key must set a new one.
        top.Pending.reset();
        return pending;
    }

    // Matches a member name to a field: the current names exactly, the former names exactly, the current
    // names ignoring case, then the former names ignoring case; the first field that matches.
    static std::pair<std::size_t, bool> FindField(const std::vector<FieldCollector::Entry>& fields,
                                                  std::string_view name) {
        // An exact former name beats a current name that differs in case. With field "a", formerly
        // "B", and field "b", the member "B" goes to "a" as a former name, because the exact pass
        // ends before case is ignored.
        for (bool ignoreCase : {false, true}) {
            const auto same = [&](std::string_view a) {
                return ignoreCase ? EqualsIgnoreCase(a, name) : a == name;
            };
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (same(fields[i].Name))
                    return {i, false};
            for (std::size_t i = 0; i < fields.size(); ++i)
                for (std::string_view former : fields[i].Former.Names())
                    if (same(former))
                        return {i, true};
        }
        return {NoField, false};
    }

    // Ends a kept value once it is whole.
    bool Captured(bool) {
        if (!_capture->Complete())
            return true;
        // No frame is pushed during a capture, so the top frame is still the record whose key
        // started it.
        Frame& top = _frames.back();
        top.Former.push_back({top.FormerIndex, top.Key, _capture->Take()});
        top.FormerIndex = NoField;
        _capture.reset();
        return true;
    }

    // At the end of a record: the values given under former names, in order, for the fields whose current
    // name was absent.
    void ApplyFormerNames() {
        // The list is moved out first, because replaying can push frames and reallocate the stack,
        // which would leave a reference into the frame dangling.
        std::vector<FormerMember> former = std::move(_frames.back().Former);
        for (FormerMember& member : former) {
            Frame& top = _frames.back(); // replaying may grow the stack
            if (std::ranges::find(top.ReadUnderName, member.Index) != top.ReadUnderName.end())
                continue;
            // Restores the key, so that an error during the replay has the path of the former
            // name.
            top.Key = std::move(member.Key);
            top.Pending = top.Fields[member.Index].Value;
            // The value passes through the same checks as one read directly. If two former names
            // of one field are present, both are applied in order, so a later scalar replaces an
            // earlier one.
            Replay(member.Value, *this);
        }
    }

    void CheckDepth(int opening = 0) const {
        const int captured = _capture ? _capture->Depth() : 0;
        // Frames, skipped levels and captured levels add up to the nesting of the input, so
        // skipped values cannot go deeper than the limit either. The argument counts a level that
        // is about to open but is not in any of the three yet.
        if (static_cast<int>(_frames.size()) + _skipDepth + captured + opening > _options.MaxDepth)
            Fail("nesting deeper than " + std::to_string(_options.MaxDepth) + " levels");
    }

    bool OnOpen(bool isObject) {
        if (_skipDepth > 0) {
            // Inside a skipped value only the nesting is counted; the matching end event takes it
            // back down.
            ++_skipDepth;
            CheckDepth();
            return true;
        }
        if (!_frames.empty() && _frames.back().Type == Frame::OwnedHeader)
            Fail("\"$type\" must be a type name, got " + std::string(isObject ? "an object" : "a list"));
        bool isRoot = false;
        std::optional<Field> target = Next(isRoot);
        if (!target) {
            // Counts the skipped object or list itself, so that its own end event brings the count
            // back to 0.
            _skipDepth = 1;
            CheckDepth();
            return true;
        }
        // The root must be an object even when the target field is a list.
        if (isRoot && !isObject)
            Fail("expected an object at the top level, got a list");
        Frame frame;
        if (isObject) {
            if (auto* r = std::get_if<RecordAccess>(&*target)) {
                frame.Type = Frame::RecordFrame;
                // Nothing is cleared for a record: a field with no member in the JSON keeps the
                // value it had. Lists and dictionaries have Clear called first, so their content
                // is replaced and not added to.
                frame.Fields = CollectFields(*r);
                frame.RecordTypeName = r->TypeName;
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
        // Comes after the push, so that the new frame is counted.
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
            // Creates the object in its owner's field from the type name. Held can be asked only
            // after this, as it gives access to the fields of the object just made.
            if (!top.Owned.Ops->Create(top.Owned.Target, *s.S))
                Fail("unknown " + top.Owned.Ops->BaseName() + " type '" + *s.S + "'");
            RecordAccess held = top.Owned.Ops->Held(top.Owned.Target);
            // The frame becomes an ordinary record, and the members after "$type" are read like
            // those of any other.
            top.Type = Frame::RecordFrame;
            top.Fields = CollectFields(held);
            top.RecordType = *s.S;
            top.RecordTypeName = nullptr;
            top.AwaitingType = false;
            return true;
        }
        bool isRoot = false;
        std::optional<Field> target = Next(isRoot);
        // A scalar with no target is complete in itself, so it is dropped without touching
        // _skipDepth.
        if (!target)
            return true;
        if (isRoot) {
            // A null document is not an error; ReadJson reports it by returning false.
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

    // The library delivers integers without a minus sign as unsigned and the others as signed, so
    // both are handled. 2147483648 is out of range by one. 3.0 arrives as a float and is a
    // mismatch: fractions and exponents are not converted.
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
        // Integers are accepted and rounded to the nearest float, so 16777217 becomes 16777216.
        switch (s.Type) {
        case Scalar::Int:
            *f = static_cast<float>(s.I);
            return;
        case Scalar::UInt:
            *f = static_cast<float>(s.U);
            return;
        case Scalar::Float: {
            // From the text when there is one; a document's value has been read from it already.
            std::optional<float> value;
            // Without text, the double must be below the rounding limit in size, or the cast would
            // not give a finite float. A NaN fails this comparison too and is reported as out of
            // range.
            if (!s.Raw.empty())
                value = FloatFromText(s.Raw);
            else if (std::fabs(s.D) < FloatRoundingLimit)
                value = static_cast<float>(s.D);
            if (!value)
                Fail("expected a float, got " + Describe(s) + ", which is out of range");
            *f = *value;
            return;
        }
        // JSON has no numbers for these three values, so they come as strings, matched with exact
        // case.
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
        // No conversion: 0, 1 and "true" are all mismatches.
        if (s.Type != Scalar::Bool)
            Mismatch(f, s);
        *f = s.B;
    }
    // Null is the writer's form of an absent text: here, the empty one.
    void Assign(std::string* f, const Scalar& s) const {
        if (s.Type == Scalar::Null)
            f->clear();
        else if (s.Type == Scalar::String)
            *f = std::move(*s.S);
        else
            Mismatch(f, s);
    }
    void Assign(std::optional<std::string>* f, const Scalar& s) const {
        // Here null stays distinct from the empty text: it resets the optional, while "" stores an
        // empty string.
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
            // An enum that lists no names accepts any integer here and leaves the decision to Set.
            if (names.empty())
                return true;
            for (const auto& n : names)
                if (n.Value == value)
                    return true;
            return false;
        };
        // An integer must equal a listed value: with only 1 and 2 listed, 3 is refused and not
        // taken as a combination. An unsigned value is compared with the signed maximum before the
        // cast, so that a huge number cannot turn negative and match by accident.
        if (s.Type == Scalar::Int)
            ok = named(s.I) && f.Ops->Set(f.Target, s.I);
        else if (s.Type == Scalar::UInt)
            ok = s.U <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                 named(static_cast<std::int64_t>(s.U)) &&
                 f.Ops->Set(f.Target, static_cast<std::int64_t>(s.U));
        else if (s.Type == Scalar::String) {
            const EnumName* match = nullptr;
            // An exact name wins over one that differs in case. Neither loop stops at a hit, so
            // the last match counts: "red" against "Red" and "RED" picks "RED".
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
    // Records, lists and dictionaries take no scalar at all, and null is an error for them. Of the
    // object-like fields, only an owned one accepts null, which clears it.
    void Assign(const RecordAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const ListAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const DictionaryAccess& f, const Scalar& s) const { Mismatch(f, s); }
    void Assign(const OwnedAccess& f, const Scalar& s) const {
        if (s.Type != Scalar::Null)
            Mismatch(f, s);
        f.Ops->Clear(f.Target);
    }
    void Assign(const ReferenceAccess& f, const Scalar& s) const {
        // Null needs no resolver, so a document whose references are all null can be read without
        // one.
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
                // A path that leads nowhere and an object without the wanted type give different
                // messages; templates and assets below make the same distinction.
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
                // The wanted type is part of the lookup, and AssignShared can still refuse the
                // result.
                auto found = _options.Resolver->FindAsset(name, f.Ops->AssetType());
                if (!found)
                    Fail("no " + f.Ops->TypeName() + " asset named '" + name + "'");
                if (!f.Ops->AssignShared(f.Target, found, name))
                    Fail("the asset '" + name + "' is not a " + f.Ops->TypeName());
                return;
            }
            }
        } catch (const JsonException&) {
            // Fail throws a JsonException, which is itself a FormatException. Without this clause
            // the one below would catch it and put the path into the message twice.
            throw;
        } catch (const FormatException& e) {
            Fail(e.what());
        }
    }

    Field _root;
    const JsonReadOptions& _options;
    std::vector<Frame> _frames;
    // Open objects and lists inside the value being skipped; 0 when nothing is skipped.
    int _skipDepth = 0;
    bool _rootTaken = false;
    bool _nullRoot = false;
    std::optional<DocumentBuilder> _capture; // a value given under a former name, being kept
};

// White space here is the Unicode set (form feed, vertical tab, no-break and line separators too), as the
// text a player's editor leaves may hold it; between tokens JSON's own four apply.
bool IsBlank(std::string_view text) {
    // A byte order mark is not white space to the loop below, so it is removed first; a text
    // holding only the mark counts as blank.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t n = WhiteSpaceLength(text);
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

} // namespace

// The parser takes a NUL byte for the end of the input; in JSON text it is never valid.
void RejectNulBytes(std::string_view text) {
    if (auto at = text.find('\0'); at != std::string_view::npos)
        throw JsonException("", "malformed JSON: a NUL byte at offset " + std::to_string(at));
}

// Returns false when there was nothing to read, either blank text or a top-level null, and the
// target is then unchanged. Returns true once the whole object has been applied.
bool ReadJson(std::string_view text, const Field& target, const JsonReadOptions& options) {
    if (IsBlank(text))
        return false;
    RejectNulBytes(text);
    Reader reader(target, options);
    try {
        // The last argument makes the parser refuse anything but white space after the top-level
        // value. The result is not used, because the handlers report failure by throwing.
        Json::sax_parse(text.data(), text.data() + text.size(), &reader,
                        nlohmann::detail::input_format_t::json, true);
    } catch (const JsonException&) {
        throw;
    } catch (const nlohmann::json::exception& e) {
        // Reached by library exceptions that do not pass through parse_error, which throws a
        // JsonException itself. The path is that of the member being read.
        Malformed(reader.Path(), e);
    }
    return !reader.NullRoot();
}

// Works like ReadJson from an already parsed value, without the blank and NUL checks. A null value
// leaves the target unchanged, and the caller is not told.
void ReadJsonValue(const nlohmann::ordered_json& value, const Field& target, const JsonReadOptions& options) {
    Reader reader(target, options);
    Replay(value, reader);
}

// Accepts any root, a list or a scalar too. Blank text is an error here, unlike in ReadJson, since
// there is no value to return. Errors carry no member path, because the builder does not track
// one.
nlohmann::ordered_json ParseJsonDocument(std::string_view text, int maxDepth) {
    RejectNulBytes(text);
    DocumentBuilder builder(maxDepth);
    try {
        Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                        nlohmann::detail::input_format_t::json, true);
    } catch (const JsonException&) {
        throw;
    } catch (const nlohmann::json::exception& e) {
        Malformed("", e);
    }
    return builder.Take();
}

} // namespace engine
