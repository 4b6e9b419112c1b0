/*
 * Exercises the slot store directly, without a scene or a manager. SaveData turns a record into
 * text, scrambles it on request and renames a finished temporary over the slot; LoadData goes the
 * other way and gives a record, an empty result or an exception depending on what it finds. The
 * store keeps state between calls: the pass phrase is held after its first use, and leftovers in a
 * folder are cleared at the first use of a slot. Tests that need a first use therefore take a new
 * folder, and those that set the rename hook clear it again.
 */
#include "game/startup/GameData.h"
#include "game/startup/GameDataTest.h"
#include "game/startup/MEncrypt.h"
#include "game/startup/TessalSaveToJson.h"
#include "tests/game/startup/DefaultRecord.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/serialization/Content.h"
#include "engine/text/Utf.h"
#include "game/GameTypes.h"
#include "tests/game/startup/StoreSettings.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using engine::Files;
using engine::LogLevel;
using Tessal::MEncrypt;
using Tessal::TessalSaveToJson;

namespace {

class SaveStoreTest : public engine::testing::EngineTest {
protected:
    // Puts arbitrary bytes in a slot without going through SaveData, for content that a typed
    // record could not produce.
    void WriteSlot(int slot, std::string_view bytes) {
        Files::CreateDirectory(Data.SaveFolder());
        Files::WriteAllText(Data.Slot(slot), bytes);
    }

    TempDataFolder Data;
    StoreSettings Settings;
    // The fixture's capture runs for the whole test, so counts taken from it add up over all the
    // cases of a loop.
    const engine::LogCapture& Log = Logs();
};

TEST_F(SaveStoreTest, FirstSaveCreatesTheFolderAndWritesTheDefaultRecordExactly) {
    ASSERT_FALSE(Files::DirectoryExists(Data.SaveFolder()));
    TessalSaveToJson::SaveData(GameData(), 1, false);
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1)), DefaultRecordText);
    EXPECT_TRUE(TessalSaveToJson::SaveExists(1));

    // The second save goes over an existing file, which needs no removal beforehand.
    GameData changed;
    changed.CurrentMoney = 12;
    TessalSaveToJson::SaveData(changed, 1, false);
    EXPECT_EQ(TessalSaveToJson::LoadData<GameData>(1, false)->CurrentMoney, 12);
}

TEST_F(SaveStoreTest, RoundTripsScrambledAndPlain) {
    GameData data;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no literal of its own.
    data.TotalMoney = -2147483647 - 1;
    // 6.8 has no exact binary form, so equality after the round trip shows that the text keeps
    // enough digits.
    data.SpawnDelay = 6.8f;
    data.OnBoardingDone = true;
    // Covers escaped characters as well as two- and four-byte UTF-8. A hex escape runs on as long
    // as hex digits follow, and the 't' and the spaces end it here; a letter such as 'a' right
    // after one would be swallowed into it.
    data.CurrentScene = "Say \"hi\"\nto \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \\ \t end";
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        TessalSaveToJson::SaveData(data, 1, encrypted);
        std::optional<GameData> back = TessalSaveToJson::LoadData<GameData>(1, encrypted);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->TotalMoney, data.TotalMoney);
        EXPECT_EQ(back->SpawnDelay, 6.8f);
        EXPECT_TRUE(back->OnBoardingDone);
        EXPECT_EQ(back->CurrentScene, data.CurrentScene);
    }
}

// Record and pass phrase are both ASCII, and the XOR of two values below 0x80 stays below 0x80, so
// each character remains one UTF-8 byte. Applying the same key twice gives the text back.
TEST_F(SaveStoreTest, ScrambledAsciiRecordKeepsItsByteLengthAndUnscramblesToThePlainText) {
    TessalSaveToJson::SaveData(GameData(), 1, true);
    const std::string scrambled = Files::ReadAllText(Data.Slot(1));
    EXPECT_EQ(scrambled.size(), DefaultRecordText.size());
    EXPECT_NE(scrambled, DefaultRecordText);
    EXPECT_EQ(MEncrypt::EncryptDecrypt(scrambled, Settings.PassPhrase), DefaultRecordText);
}

// The opening brace is 0x7B, and XOR with a lowercase letter turns it into something between 0x01
// and 0x1A, so the text no longer starts as a record. The same happens when a plain file is
// unscrambled.
TEST_F(SaveStoreTest, FileScrambledOneWayAndReadTheOtherIsAParseFailure) {
    TessalSaveToJson::SaveData(GameData(), 1, true);
    EXPECT_THROW(TessalSaveToJson::LoadData<GameData>(1, false), engine::FormatException);
    TessalSaveToJson::SaveData(GameData(), 1, false);
    try {
        TessalSaveToJson::LoadData<GameData>(1, true);
        ADD_FAILURE() << "no error";
    } catch (const engine::JsonException& e) {
        // The unscrambled text is the plain text XOR the pass phrase: quoting it would give letters away.
        EXPECT_EQ(std::string(e.what()), "the unscrambled text is not a valid record (scrambled with another "
                                         "pass phrase, or not scrambled)");
    }
}

// When the unscrambled text parses as JSON the pass phrase was right, so the error may name the
// member and the type found, unlike the vague message for text that does not parse.
TEST_F(SaveStoreTest, AScrambledRecordWithAWronglyTypedMemberNamesTheMemberAndTheType) {
    struct Case {
        const char* Text;
        std::string Member, Reason;
    };
    for (const Case& c :
         {Case{R"({"CurrentMoney": 5, "ShopLevel": "two"})", "ShopLevel",
               "expected a 32-bit integer, got a string"},
          Case{R"({"OnBoardingDone": 1})", "OnBoardingDone", "expected a boolean, got the integer 1"},
          Case{R"({"SpawnDelay": [7]})", "SpawnDelay", "expected a float, got a list"}}) {
        SCOPED_TRACE(c.Text);
        // Scrambled by hand because SaveData takes a typed record and could not write a string
        // into ShopLevel.
        WriteSlot(1, MEncrypt::EncryptDecrypt(c.Text, Settings.PassPhrase));
        try {
            TessalSaveToJson::LoadData<GameData>(1, true);
            ADD_FAILURE() << "no error";
        } catch (const engine::JsonException& e) {
            EXPECT_EQ(e.Member(), c.Member);
            EXPECT_EQ(e.Reason(), c.Reason);
        }
    }
}

// The key repeats by UTF-16 unit, not by character or byte. Its letters are below 0x80 and change
// just the low seven bits of a unit: 0xD83D XOR 'a' (0x61) is 0xD85C, still a high surrogate, so
// the pair remains valid.
TEST_F(SaveStoreTest, ScrambleCountsUtf16CodeUnits) {
    const std::u16string key = u"abc";
    // The emoji is two code units, so 'z' lines up with key unit 2 ('c'), not 1.
    const std::u16string scrambled = MEncrypt::EncryptDecrypt(u"\U0001F600z", key);
    ASSERT_EQ(scrambled.size(), 3u);
    // 0x7A XOR 0x63 is 0x19; counting characters would have paired 'z' with 'b' and given 0x18.
    EXPECT_EQ(scrambled[2], u'z' ^ u'c');
    EXPECT_EQ(MEncrypt::EncryptDecrypt(scrambled, key), u"\U0001F600z");
    // Surrogates stay surrogates, so the UTF-8 form reads back to the same units.
    EXPECT_EQ(engine::ToUtf16(engine::ToUtf8(scrambled)), scrambled);
    // Empty text needs no key unit and comes back empty, while an empty key has no unit to pair
    // with the first character and is refused.
    EXPECT_EQ(MEncrypt::EncryptDecrypt(std::u16string_view(), key), u"");
    EXPECT_THROW(MEncrypt::EncryptDecrypt(u"x", u""), engine::ArgumentException);
}

// A missing slot is an ordinary state, so it gives an empty result and an Info line, not an
// exception.
TEST_F(SaveStoreTest, MissingFileLogsAndGivesNoRecord) {
    EXPECT_FALSE(TessalSaveToJson::LoadData<GameData>(1, false).has_value());
    EXPECT_TRUE(Log.Contains("Save doesn't exists", LogLevel::Info));
}

// Builds the bytes one at a time because ASCII characters in UTF-16 carry a zero byte, which would
// end a plain C string early.
std::string Utf16LittleEndian(std::u16string_view text) {
    // The byte-order mark 0xFEFF with its low byte first, which is how the reader recognises the
    // encoding.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // Low byte first: 0x00E9 becomes E9 00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// CurrentMoney and CurrentScene default to the values of a new record, so a case lists just what
// its body changes.
struct ReadCase {
    const char* Name;
    std::string Body;
    // NoRecord is an empty result without a throw; Failure accepts an exception of any type.
    enum { Record, NoRecord, Failure } Expect;
    int CurrentMoney = 0;
    const char* CurrentScene = "Level 1";
};

TEST_F(SaveStoreTest, ReadingRules) {
    const ReadCase cases[] = {
        {"extra member", R"({"CurrentMoney": 5, "Unknown": [1, {"a": 2}]})", ReadCase::Record, 5},
        {"missing members keep defaults", R"({"CurrentScene": "Level 4"})", ReadCase::Record, 0, "Level 4"},
        {"other letter case", R"({"currentmoney": 9, "CURRENTSCENE": "Level 2"})", ReadCase::Record, 9,
         "Level 2"},
        {"last of two equal members", R"({"CurrentMoney": 1, "CurrentMoney": 3})", ReadCase::Record, 3},
        {"empty file", "", ReadCase::NoRecord},
        {"white space", " \n\t ", ReadCase::NoRecord},
        {"null body", "null", ReadCase::NoRecord},
        {"truncated", R"({"CurrentMoney": 5, "Cur)", ReadCase::Failure},
        {"wrong type", R"({"CurrentMoney": "five"})", ReadCase::Failure},
        {"top level list", "[1, 2]", ReadCase::Failure},
        {"text after the body", R"({"CurrentMoney": 5} x)", ReadCase::Failure},
        {"0xFF bytes", "\xFF\xFF\xFF\xFF", ReadCase::Failure},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF{\"CurrentMoney\": 6}", ReadCase::Record, 6},
        {"UTF-16 byte-order mark", Utf16LittleEndian(u"{\"CurrentMoney\": 7, \"CurrentScene\": \"\u00E9\"}"),
         ReadCase::Record, 7, "\xC3\xA9"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSlot(1, c.Body);
        if (c.Expect == ReadCase::Failure) {
            EXPECT_ANY_THROW(TessalSaveToJson::LoadData<GameData>(1, false));
            continue;
        }
        std::optional<GameData> read;
        ASSERT_NO_THROW(read = TessalSaveToJson::LoadData<GameData>(1, false));
        // The log is shared by all the cases, so this also shows that the failing ones before it
        // threw without logging, and that an empty or null body is silent where a missing file is
        // not.
        EXPECT_TRUE(Log.Entries().empty());
        if (c.Expect == ReadCase::NoRecord) {
            EXPECT_FALSE(read.has_value());
            continue;
        }
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->CurrentMoney, c.CurrentMoney);
        EXPECT_EQ(read->CurrentScene, c.CurrentScene);
        // No body mentions SpawnDelay, so it has to keep its default of 7 in each record that is
        // read.
        EXPECT_EQ(read->SpawnDelay, 7.0f);
    }
}

TEST_F(SaveStoreTest, SlotsZeroAndTenAreOrdinaryAndTheScanReadsZeroToNine) {
    GameDataTest record;
    // Slot 10 works when asked for by number, although the scan further down stops at 9.
    for (int slot : {0, 3, 10}) {
        record.Money = slot;
        TessalSaveToJson::SaveData(record, slot, true);
        EXPECT_EQ(TessalSaveToJson::LoadData<GameDataTest>(slot, true)->Money, slot);
    }
    // The file exists but holds no record, so the scan keeps an entry for it with nothing inside.
    WriteSlot(5, MEncrypt::EncryptDecrypt("null", StoreSettings::PassPhrase));
    const auto all = TessalSaveToJson::LoadDataAllData<GameDataTest>(true);
    ASSERT_EQ(all.size(), 3u); // slots 0, 3 and 5; slot 10 is not scanned
    EXPECT_EQ(all[0]->Money, 0);
    EXPECT_EQ(all[1]->Money, 3);
    // Entries come in slot order and carry no slot number, so the third one is slot 5.
    EXPECT_FALSE(all[2].has_value());
}

// A record that refuses to be built while `Refuse` is set, as a record type's own serialisation error.
struct FussyRecord {
    // Static because the store builds the record itself, which leaves a test no instance to set it
    // on. It has to go back to false afterwards.
    static inline bool Refuse = false;
    int Value = 0;
    template <class Visitor>
    void Reflect(Visitor& v) {
        // Reflect serves both saving and loading, so the flag must be off while the slots are
        // written.
        if (Refuse)
            throw MJsonExtensions::SerializationException("refused");
        v("Value", Value);
    }
};

// This exception type is turned into an empty result, while a parse failure reaches the caller.
// The scan drops such slots altogether, unlike a null body, which keeps its place in the list.
TEST_F(SaveStoreTest, ARecordsOwnSerialisationErrorIsCaughtAndLogged) {
    for (int slot : {1, 2})
        TessalSaveToJson::SaveData(FussyRecord{slot}, slot, false);
    FussyRecord::Refuse = true;
    EXPECT_FALSE(TessalSaveToJson::LoadData<FussyRecord>(1, false).has_value());
    EXPECT_TRUE(Log.Contains("Failed to load file", LogLevel::Info));
    EXPECT_TRUE(TessalSaveToJson::LoadDataAllData<FussyRecord>(false).empty()); // each slot skipped
    EXPECT_EQ(Log.Count(LogLevel::Error), 2);
    FussyRecord::Refuse = false;
}

TEST_F(SaveStoreTest, SaveCutShortBeforeTheRenameLeavesThePreviousFileWhole) {
    TessalSaveToJson::SaveData(GameData(), 1, false);
    // Throwing at this point stands for a run that ends after the temporary is written and before
    // it takes the slot's name, when a careless save would already have damaged the old file.
    Files::SetBeforeRenameHook([](const std::string&) { throw engine::IOException("power cut"); });
    GameData changed;
    changed.CurrentMoney = 99;
    // EXPECT rather than ASSERT, so a failure here still goes on to clear the hook on the next
    // line.
    EXPECT_THROW(TessalSaveToJson::SaveData(changed, 1, false), engine::IOException);
    Files::SetBeforeRenameHook({});
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1)), DefaultRecordText);
    // Nothing but the slot file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data.SaveFolder()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SaveStoreTest, TheFirstUseOfASlotRemovesTheTemporariesOfSavesCutShort) {
    // Left by earlier runs killed before their rename, the first one as process 1 of a container.
    struct Case {
        const char* Name;
        std::function<void()> Use;
    };
    const Case cases[] = {
        {"load", [] { TessalSaveToJson::LoadData<GameData>(1, false); }},
        {"load of a missing slot",
         [this] {
             std::filesystem::remove(Data.Slot(1));
             TessalSaveToJson::LoadData<GameData>(1, false);
         }},
        {"save", [] { TessalSaveToJson::SaveData(GameData(), 1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDataFolder data; // a folder the store has not used yet in this run
        Files::CreateDirectory(data.SaveFolder());
        Files::WriteAllText(data.Slot(1), DefaultRecordText);
        // The suffixes differ in form on purpose: whatever follows ".tmp-" after the slot's name
        // counts as a leftover.
        const std::string stray[] = {data.Slot(1) + ".tmp-1-0", data.Slot(1) + ".tmp-1-1",
                                     data.Slot(1) + ".tmp-q7x0k2m9a1zz"};
        for (const std::string& file : stray)
            Files::WriteAllText(file, "{\n  \"TotalMoney\": 5");
        // Clearing is per slot, so using slot 1 must leave the temporary of slot 2 in place and
        // out of the count of 3.
        Files::WriteAllText(data.Slot(2) + ".tmp-1-0", "another slot's");
        engine::LogCapture log;
        c.Use();
        for (const std::string& file : stray)
            EXPECT_FALSE(Files::FileExists(file)) << file;
        EXPECT_TRUE(Files::FileExists(data.Slot(2) + ".tmp-1-0"));
        EXPECT_TRUE(log.Contains("Removed 3 unfinished save files of slot 1", LogLevel::Info));
        // Later uses in this run leave the folder alone: a temporary there is a save in progress.
        Files::WriteAllText(stray[0], "in progress");
        // Both a save and a load follow, since either could have cleared the folder again and
        // destroyed a save still being written.
        TessalSaveToJson::SaveData(GameData(), 1, false);
        TessalSaveToJson::LoadData<GameData>(1, false);
        EXPECT_TRUE(Files::FileExists(stray[0]));
    }
}

TEST_F(SaveStoreTest, ASlotFileOverTheLimitIsRefusedBeforeItIsRead) {
    // A valid record padded with white space to the limit still reads; one byte more is refused.
    const std::string record = DefaultRecordText;
    // The padding is the limit minus the record's length, so the file is exactly 1048576 bytes;
    // white space after the body is allowed.
    WriteSlot(1, record + std::string(TessalSaveToJson::MAX_FILE_BYTES - record.size(), ' '));
    EXPECT_TRUE(TessalSaveToJson::LoadData<GameData>(1, false).has_value());
    // Unscrambling this plain text would end in a parse error, so getting the size error in both
    // modes shows that the size is checked first.
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        WriteSlot(1, record + std::string(TessalSaveToJson::MAX_FILE_BYTES - record.size() + 1, ' '));
        try {
            TessalSaveToJson::LoadData<GameData>(1, encrypted);
            ADD_FAILURE() << "read a file over the limit";
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(Data.Slot(1) + "': larger than 1048576 bytes"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Each file contains the name it should end up with, so reading it back proves that the right one
// moved and that earlier ones were not overwritten.
TEST_F(SaveStoreTest, SetAsidePicksTheFirstFreeBadName) {
    for (const char* expected : {".bad", ".bad.2", ".bad.3"}) {
        WriteSlot(1, expected);
        EXPECT_EQ(TessalSaveToJson::SetAside(1), Data.Slot(1) + expected);
        EXPECT_FALSE(TessalSaveToJson::SaveExists(1));
        EXPECT_EQ(Files::ReadAllText(Data.Slot(1) + expected), expected);
    }
    // A folder under the slot's name blocks saving without being a save, so SlotBlocked is true
    // while SaveExists stays false. SetAside moves it like a file and takes the next free number.
    Files::CreateDirectory(Data.Slot(1));
    EXPECT_TRUE(TessalSaveToJson::SlotBlocked(1));
    EXPECT_FALSE(TessalSaveToJson::SaveExists(1));
    EXPECT_EQ(TessalSaveToJson::SetAside(1), Data.Slot(1) + ".bad.4");
    EXPECT_FALSE(TessalSaveToJson::SlotBlocked(1));
}

} // namespace

namespace {

TEST_F(SaveStoreTest, PassPhraseSettingMustBeTwentyLowercaseLettersAndStaysOutOfMessages) {
    // Twenty lowercase letters, so it would be accepted; each case spoils the asset around it or
    // the value itself.
    const std::string secret = "abcdefghijklmnopqrst";
    // Text is the whole settings file, and Says is the part of the message that tells the faults
    // apart.
    struct Case {
        const char* Name;
        std::string Text;
        const char* Says;
    };
    const Case cases[] = {
        {"not JSON", "{\"Type\": \"SaveStoreSettings\", \"Fields\": {\"PassPhrase\": \"" + secret,
         "not a readable SaveStoreSettings asset"},
        {"no field", "{\"Type\": \"SaveStoreSettings\", \"Fields\": {}}", "field PassPhrase: must be 20"},
        {"unknown field", "{\"Type\": \"SaveStoreSettings\", \"Fields\": {\"Pass\": \"" + secret + "\"}}",
         "not a readable"},
        {"too short",
         "{\"Type\": \"SaveStoreSettings\", \"Fields\": {\"PassPhrase\": \"" + secret.substr(1) + "\"}}",
         "field PassPhrase: must be 20"},
        {"upper case",
         "{\"Type\": \"SaveStoreSettings\", \"Fields\": {\"PassPhrase\": \"ABCDEFGHIJKLMNOPQRST\"}}",
         "field PassPhrase: must be 20"},
        {"not a text", "{\"Type\": \"SaveStoreSettings\", \"Fields\": {\"PassPhrase\": 1234567890}}",
         "not a readable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.Write(c.Text);
        try {
            TessalSaveToJson::SaveData(GameData(), 1, true);
            ADD_FAILURE() << "no error";
        } catch (const TessalSaveToJson::SettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(Settings.FileName()), std::string::npos) << message;
            EXPECT_NE(message.find(c.Says), std::string::npos) << message;
            // Searches for the eight letters "bcdefghi", so a partial quote is caught as well.
            // Starting at the second letter keeps the check useful for the short value, which
            // lacks the 'a'.
            EXPECT_EQ(message.find(secret.substr(1, 8)), std::string::npos) << message;
        }
    }
    Settings.Remove();
    // A missing asset gives the same exception type as a malformed one, so callers handle a single
    // kind of settings error.
    EXPECT_THROW(TessalSaveToJson::LoadSettings(), TessalSaveToJson::SettingsError);
    // A plain save needs no pass phrase.
    EXPECT_NO_THROW(TessalSaveToJson::SaveData(GameData(), 1, false));
}

TEST_F(SaveStoreTest, ThePassPhraseIsReadOnceAndNeverLogged) {
    TessalSaveToJson::SaveData(GameData(), 1, true);
    // Read at first use and kept: changing the file under a running game changes nothing.
    engine::Files::WriteAllText(Settings.FileName(), "{}");
    // The asset on disk is now an empty object and would be refused, so this load works only with
    // the pass phrase already held in memory.
    EXPECT_TRUE(TessalSaveToJson::LoadData<GameData>(1, true).has_value());
    // Forces a failed read before the log is searched, because an error path is where the pass
    // phrase could slip into a message.
    EXPECT_THROW(TessalSaveToJson::LoadData<GameData>(1, false), engine::FormatException);
    for (const auto& entry : Log.Entries())
        EXPECT_EQ(entry.Message.find(StoreSettings::PassPhrase), std::string::npos) << entry.Message;
}

// Separate from SaveStoreTest because that fixture supplies its own settings, and this check needs
// the ones in the game's content folder.
class ShippedSettingsTest : public engine::testing::EngineTest {};

TEST_F(ShippedSettingsTest, TheContentPassPhraseIsValid) {
    RegisterGameTypes();
    // The content root has to be set before LoadSettings, which would otherwise look for the asset
    // elsewhere.
    engine::Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
    EXPECT_NO_THROW(TessalSaveToJson::LoadSettings());
}

} // namespace
