/*
 * Turns save slots into file paths and moves their JSON text to and from disk, scrambled on
 * request. Writing goes from UTF-8 to UTF-16, through the XOR with the pass phrase, back to UTF-8
 * and into an atomic replace; reading runs the same steps backwards after working out the file's
 * encoding. The pass phrase is fetched and checked anew for each scrambled read or write, so bad
 * settings surface as SettingsError at that moment. The one state kept between calls is the set of
 * slot paths already cleared of leftover temporaries. WriteSlot creates no folder itself;
 * PrepareSaveFolder does that.
 */
#include "game/startup/TessalSaveToJson.h"

#include "engine/io/Files.h"
#include "engine/serialization/Content.h"
#include "engine/text/Utf.h"
#include "game/startup/MEncrypt.h"
#include "game/startup/SaveStoreSettings.h"

#include <algorithm>
#include <set>

namespace Tessal {
namespace {

// Decodes a whole file: a byte-order mark names UTF-8, UTF-16 or UTF-32 (either byte order); without one
// the bytes are UTF-8. Ill-formed sequences become U+FFFD.
std::u16string DecodeText(std::string_view bytes) {
    // Plain char may be signed: without the cast 0xFF could read as -1, match no mark and spoil
    // the shifts below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        // Checked first, so that an empty or very short file is never indexed past its end.
        if (bytes.size() < mark.size())
            return false;
        size_t i = 0;
        for (unsigned char b : mark)
            if (byte(i++) != b)
                return false;
        return true;
    };
    constexpr char16_t replacement = 0xFFFD;
    if (starts({0xEF, 0xBB, 0xBF}))
        return engine::ToUtf16(bytes.substr(3));
    // Must come before the UTF-16 test: the little-endian UTF-32 mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE.
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF})) {
        const bool little = byte(0) == 0xFF;
        std::u16string text;
        size_t i = 4;
        for (; i + 4 <= bytes.size(); i += 4) {
            char32_t c = little ? (char32_t(byte(i + 3)) << 24 | char32_t(byte(i + 2)) << 16 |
                                   char32_t(byte(i + 1)) << 8 | byte(i))
                                : (char32_t(byte(i)) << 24 | char32_t(byte(i + 1)) << 16 |
                                   char32_t(byte(i + 2)) << 8 | byte(i + 3));
            // Surrogate values and values above 0x10FFFF are not characters in UTF-32; the upper
            // bound also keeps the pair arithmetic below in range.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                text.push_back(replacement);
            } else if (c >= 0x10000) {
                // Splits the character into a surrogate pair: 0x1F600 leaves 0xF600, whose upper
                // bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
                c -= 0x10000;
                text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            } else {
                text.push_back(static_cast<char16_t>(c));
            }
        }
        // One to three bytes left over form a cut-off character and become a single replacement.
        if (i < bytes.size())
            text.push_back(replacement);
        return text;
    }
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        const bool little = byte(0) == 0xFF;
        std::u16string units;
        size_t i = 2;
        for (; i + 2 <= bytes.size(); i += 2)
            units.push_back(little ? static_cast<char16_t>(byte(i + 1) << 8 | byte(i))
                                   : static_cast<char16_t>(byte(i) << 8 | byte(i + 1)));
        if (i < bytes.size())
            units.push_back(replacement);
        // Lone surrogates are ill-formed; the round trip through UTF-8 replaces them.
        return engine::ToUtf16(engine::ToUtf8(units));
    }
    return engine::ToUtf16(bytes);
}

constexpr size_t PassPhraseLength = 20;

} // namespace

// The messages name the file and the field, never the value: the pass phrase must stay out of the log.
// Reasons from the reader are dropped too, since they may quote the file's text.
std::u16string TessalSaveToJson::PASSWORD() {
    using engine::Content;
    // A provisional name for the messages, used if the content system fails before it can tell the
    // asset's real path.
    std::string file = "assets/" + std::string(SETTINGS_ASSET) + ".json";
    engine::AssetRef<SaveStoreSettings> settings;
    try {
        Content& content = Content::Current();
        file = content.AssetPath(SETTINGS_ASSET);
        settings = content.LoadAsset<SaveStoreSettings>(SETTINGS_ASSET);
    } catch (const engine::ContentException& e) {
        throw SettingsError("Save store settings '" + file + "'" +
                            (e.FieldName().empty() ? "" : ", field " + e.FieldName()) +
                            ": not a readable SaveStoreSettings asset");
    } catch (const std::exception& e) {
        throw SettingsError("Save store settings '" + file + "': " + e.what());
    }
    if (!settings)
        throw SettingsError("Save store settings '" + file + "': the asset is missing");
    const std::string& phrase = settings->PassPhrase;
    // With only a to z allowed, 20 bytes are also 20 UTF-16 units, so the scramble never gets an
    // empty phrase. These letters lie below 0x80, so the XOR changes only the low seven bits of a
    // unit: a surrogate stays in its own half of the range, and scrambled text survives the
    // conversion to UTF-8.
    if (phrase.size() != PassPhraseLength ||
        !std::ranges::all_of(phrase, [](char c) { return c >= 'a' && c <= 'z'; }))
        throw SettingsError("Save store settings '" + file + "', field PassPhrase: must be " +
                            std::to_string(PassPhraseLength) + " lowercase ASCII letters");
    return engine::ToUtf16(phrase);
}

// Drops the phrase and is called for its exception alone: SaveManager learns of bad settings
// before it touches the slot file.
void TessalSaveToJson::LoadSettings() {
    PASSWORD();
}

bool TessalSaveToJson::SaveExists(int slot) {
    return engine::Files::FileExists(GetFullPath(slot));
}

bool TessalSaveToJson::SlotBlocked(int slot) {
    return engine::Files::DirectoryExists(SlotPath(slot));
}

// Expects something at the slot's path, a file or a folder. Returns the new path, which
// SaveManager logs.
std::string TessalSaveToJson::SetAside(int slot) {
    const std::string path = SlotPath(slot);
    std::string target = path + ".bad";
    // Tries .bad, then .bad.2, .bad.3 and so on until neither a file nor a folder has the name, so
    // copies set aside earlier are kept.
    for (int n = 2; engine::Files::FileExists(target) || engine::Files::DirectoryExists(target); ++n)
        target = path + ".bad." + std::to_string(n);
    engine::Files::Move(path, target);
    return target;
}

std::string TessalSaveToJson::GetSavePath() {
    return engine::Files::PersistentDataPath() + "/" + std::string(DIRECTORY);
}

std::string TessalSaveToJson::GetFullPath(int slot) {
    return GetSavePath() + "/" + std::string(FILE_NAME) + std::to_string(slot) + std::string(EXTENSION);
}

std::string TessalSaveToJson::SlotPath(int slot) {
    return GetSavePath() + std::string(FILE_NAME) + std::to_string(slot) + std::string(EXTENSION);
}

bool TessalSaveToJson::DirectoryExists(const std::string& savePath) {
    return engine::Files::DirectoryExists(savePath);
}

// Tests JSON syntax only, not whether the members fit a record. Exceptions other than
// JsonException pass through to the caller.
bool TessalSaveToJson::WellFormed(std::string_view text) {
    try {
        engine::ParseJsonDocument(text);
        return true;
    } catch (const engine::JsonException&) {
        return false;
    }
}

void TessalSaveToJson::StartSlot(int slot) {
    static std::set<std::string> started;
    const std::string path = SlotPath(slot);
    // Clears each path once per process. The path is entered before the removal, so a removal that
    // throws is not tried again.
    if (!started.insert(path).second)
        return;
    if (int removed = engine::Files::RemoveStaleTemporaries(path); removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) + " unfinished save file" +
                          (removed == 1 ? "" : "s") + " of slot " + std::to_string(slot));
}

// Throws when the slot could not be written; SaveManager::Restore runs it before loading and stops
// the game on a FileError.
void TessalSaveToJson::CheckSaveFolder(int slot) {
    StartSlot(slot);
    PrepareSaveFolder();
    // A record takes a few hundred bytes: a block of the disk is enough for any.
    engine::Files::CheckCanReplace(SlotPath(slot), 4096);
}

void TessalSaveToJson::PrepareSaveFolder() {
    const std::string folder = GetSavePath();
    if (!engine::Files::DirectoryExists(folder))
        engine::Files::CreateDirectory(folder);
}

void TessalSaveToJson::WriteSlot(int slot, const std::string& json, bool isEncrypted) {
    const std::string path = SlotPath(slot);
    // The scrambled text is complete before the replace begins, so a SettingsError from PASSWORD
    // leaves the existing save untouched.
    if (isEncrypted)
        engine::Files::ReplaceAtomically(
            path, engine::ToUtf8(MEncrypt::EncryptDecrypt(engine::ToUtf16(json), PASSWORD())));
    else
        engine::Files::ReplaceAtomically(path, json);
}

std::string TessalSaveToJson::ReadSlot(int slot, bool wasEncrypted) {
    // Decoding has to come before unscrambling, because the phrase position is counted in UTF-16
    // units, not bytes. The flag must match the one used for writing: the XOR would otherwise
    // scramble plain JSON, or leave scrambled text as it is.
    std::u16string text = DecodeText(engine::Files::ReadAllText(SlotPath(slot), MAX_FILE_BYTES));
    if (wasEncrypted)
        text = MEncrypt::EncryptDecrypt(text, PASSWORD());
    return engine::ToUtf8(text);
}

} // namespace Tessal
