/*
 * Boots a scene with one SaveManager in a simulated engine and checks when slot 1 is read,
 * written, moved aside or left alone. A test prepares the slot, boots, advances simulated time or
 * raises quit, then compares the live record in GameEnvironment::Data with the disk, the log and
 * the exit status. A slot whose content cannot be parsed leaves the game running, while an
 * unreadable file or an unusable save folder stops it with status 1. The live record, the
 * OnAutoSave handlers, the rename hook and the data path outlive a single boot, so whoever changes
 * them has to put them back.
 */
#include "game/startup/GameEnvironment.h"
#include "game/startup/MEncrypt.h"
#include "game/startup/SaveManager.h"
#include "game/startup/TessalSaveToJson.h"

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "tests/game/startup/DefaultRecord.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/game/startup/StoreSettings.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sys/fsuid.h>
#include <unistd.h>
#include <vector>

using engine::Files;
using engine::GameObject;
using engine::LogLevel;
using Tessal::TessalSaveToJson;

namespace {

// The defaults mean a plain-text slot and no timed saves, so a test names just the values it
// depends on. Every is in seconds.
struct Settings {
    bool Encrypted = false;
    bool AutoSave = false;
    float Every = 0;
};

// The member called Data is the temporary folder; the record being saved is GameEnvironment::Data,
// which tests spell out in full.
class SaveManagerTest : public engine::testing::EngineTest {
public:
    // The live record is static, so it is reset on the way in and on the way out to keep one
    // test's money from reaching the next.
    SaveManagerTest() { GameEnvironment::Data = GameData(); }
    // Handlers subscribed by the tests reach local variables through static pointers. Clearing
    // them here keeps a later raise from writing through a pointer to a finished test's stack.
    ~SaveManagerTest() override {
        SaveManager::OnAutoSave.Clear();
        GameEnvironment::Data = GameData();
    }

    // The fields are set inside the scene callback because the restore has already run when this
    // returns, and it must see the right Encrypted value. The timed routine needs one more frame
    // to start. Tests that boot in a loop count on a single manager answering each quit.
    SaveManager& Boot(Settings settings) {
        SaveManager* manager = nullptr;
        World.LoadScene("Boot", [&] {
            manager = &GameObject::Create("Save").AddComponent<SaveManager>();
            SetField(*manager, "Encrypted", settings.Encrypted);
            SetField(*manager, "AutoSave", settings.AutoSave);
            SetField(*manager, "AutoSaveEverySeconds", settings.Every);
        });
        return *manager;
    }
    // Reads through the store, not the manager, so the result shows what is on disk. It is empty
    // when there is no file and throws when the content does not parse, so `encrypted` has to
    // match the mode the slot was written in.
    std::optional<GameData> ReadSlot(bool encrypted) {
        return TessalSaveToJson::LoadData<GameData>(1, encrypted);
    }
    // Writes raw bytes past the store's formatting and scrambling, which is how a damaged slot is
    // made. The folder is created first because no save may have happened yet.
    void WriteSlot(std::string_view bytes) {
        Files::CreateDirectory(Data.SaveFolder());
        Files::WriteAllText(Data.Slot(1), bytes);
    }
    double Now() { return GetEngine().GetTime().Time; }

    TempDataFolder Data;
    StoreSettings Store;
};

// With no slot file the restore puts a default record in place, so the 77 becomes 0 instead of
// surviving into the new game.
TEST_F(SaveManagerTest, FirstLaunchStartsFreshAndWritesTheFileOnlyAtQuit) {
    GameEnvironment::Data.CurrentMoney = 77; // left over from before the restore
    Boot({});
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 0);
    // Auto save is off here, so half a minute of play must leave no file behind.
    StepSeconds(30);
    EXPECT_FALSE(Files::FileExists(Data.Slot(1)));
    GameEnvironment::Data.CurrentMoney = 5;
    GetEngine().Quit();
    ASSERT_TRUE(ReadSlot(false).has_value());
    EXPECT_EQ(ReadSlot(false)->CurrentMoney, 5);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, RestoresTheSavedRecordScrambledAndPlain) {
    // The second pass overwrites the slot of the first in the other mode, so it passes only if the
    // manager hands its own Encrypted value to the store.
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        GameData saved;
        saved.CurrentScene = "Level 3";
        saved.SpawnDelay = 0.5f; // below the floor: kept as stored
        TessalSaveToJson::SaveData(saved, 1, encrypted);
        Boot({.Encrypted = encrypted});
        EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 3");
        EXPECT_EQ(GameEnvironment::Data.SpawnDelay, 0.5f);
    }
}

TEST_F(SaveManagerTest, TimedSavesComeOnePeriodApartAndAChangeAppliesFromTheNextWait) {
    std::vector<double> saves;
    // The handler is turned into a plain function pointer by the unary plus, so it cannot capture;
    // statics carry the list and the engine to it.
    static std::vector<double>* s_saves;
    static engine::Engine* s_engine;
    s_saves = &saves;
    s_engine = &GetEngine();
    SaveManager::OnAutoSave.Subscribe(+[] {
        s_saves->push_back(s_engine->GetTime().Time);
        GameEnvironment::Data.TotalMoney += 1; // the change is saved, since the raise comes first
    });
    SaveManager& manager = Boot({.AutoSave = true, .Every = 2});
    StepFrames(1); // Start runs the routine; its wait begins now
    const double start = Now();
    StepSeconds(1);
    SetField(manager, "AutoSaveEverySeconds", 5.0f); // the wait in progress keeps its 2 s
    // The total is now 1 + 1.05 = 2.05 s, just past the 2 s wait. Had the new period applied at
    // once, no save would have happened yet.
    StepSeconds(1.05f);
    ASSERT_EQ(saves.size(), 1u);
    // 1.5 / 60 is 0.025 s, one and a half frames at 60 frames a second, since a wait can end only
    // on a frame.
    EXPECT_NEAR(saves[0] - start, 2.0, 1.5 / 60);
    EXPECT_EQ(ReadSlot(false)->TotalMoney, 1);
    // The second wait starts near 2 s and takes the new 5 s, ending near 7 s; the clock has
    // reached about 7.05 s.
    StepSeconds(5);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NEAR(saves[1] - saves[0], 5.0, 1.5 / 60);
    EXPECT_EQ(ReadSlot(false)->TotalMoney, 2);
}

// A period of 0 falls back to one second, so 3.05 s gives saves near 1, 2 and 3 s. The warning
// belongs to the start of the routine and is not repeated with each save.
TEST_F(SaveManagerTest, NonPositivePeriodSavesEverySecondWithOneWarning) {
    int count = 0;
    static int* s_count;
    s_count = &count;
    SaveManager::OnAutoSave.Subscribe(+[] { ++*s_count; });
    Boot({.AutoSave = true, .Every = 0});
    StepFrames(1);
    StepSeconds(3.05f);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Logs().Contains("AutoSaveEverySeconds", LogLevel::Warning));
}

// The flag is looked at when the routine starts. Setting it afterwards starts nothing, even with a
// valid period of 1 s.
TEST_F(SaveManagerTest, AutoSaveOffMeansNoTimedSavesEvenIfSwitchedOnLater) {
    SaveManager& manager = Boot({.AutoSave = false, .Every = 1});
    StepFrames(1);
    SetField(manager, "AutoSave", true);
    StepSeconds(5);
    EXPECT_FALSE(Files::FileExists(Data.Slot(1)));
}

// ResetData changes the record in memory and leaves the disk alone, so the stored 400 survives
// until the quit save replaces it with 0.
TEST_F(SaveManagerTest, ResetDataThenQuitWritesTheDefaultRecord) {
    GameData saved;
    saved.CurrentMoney = 400;
    TessalSaveToJson::SaveData(saved, 1, false);
    SaveManager& manager = Boot({});
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 400);
    manager.ResetData();
    EXPECT_EQ(ReadSlot(false)->CurrentMoney, 400); // nothing saved yet
    GetEngine().Quit();
    EXPECT_EQ(ReadSlot(false)->CurrentMoney, 0);
}

TEST_F(SaveManagerTest, BadSlotFileIsSetAsideBeforeTheNextSave) {
    // Make leaves slot 1 in a state that cannot be loaded; Encrypted is the mode the manager then
    // reads it in.
    struct Case {
        const char* Name;
        std::function<void(SaveManagerTest&)> Make;
        bool Encrypted = false;
    };
    const Case cases[] = {
        {"truncated", [](SaveManagerTest& t) { t.WriteSlot("{\n  \"TotalMoney\": 0,\n  \"Curr"); }},
        {"malformed", [](SaveManagerTest& t) { t.WriteSlot("{ TotalMoney = 3 }"); }},
        {"wrong type", [](SaveManagerTest& t) { t.WriteSlot(R"({"ShopLevel": true})"); }},
        {"scrambled, read plain", [](SaveManagerTest&) { TessalSaveToJson::SaveData(GameData(), 1, true); }},
        {"plain, read scrambled", [](SaveManagerTest&) { TessalSaveToJson::SaveData(GameData(), 1, false); },
         true},
        {"scrambled with another pass phrase",
         [](SaveManagerTest& t) {
             // Scrambled by hand, because SaveData would use the configured pass phrase and the
             // slot would load.
             t.WriteSlot(Tessal::MEncrypt::EncryptDecrypt(R"({"CurrentMoney": 8})", "qwertyuiopasdfghjklz"));
         },
         true},
        {"0xFF bytes", [](SaveManagerTest& t) { t.WriteSlot(std::string(64, '\xFF')); }},
        {"a folder", [](SaveManagerTest& t) { Files::CreateDirectory(t.Data.Slot(1) + "/inside"); }},
        {"over 1 MiB",
         [](SaveManagerTest& t) {
             // The padding alone is as long as the limit, so the record in front of it pushes the
             // file over.
             t.WriteSlot(DefaultRecordText + std::string(TessalSaveToJson::MAX_FILE_BYTES, ' '));
         }},
        {"half a megabyte of digits where an integer belongs",
         [](SaveManagerTest& t) { t.WriteSlot("{\"ShopLevel\": 1." + std::string(500000, '5') + "}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Also removes the .bad file of the previous case, which would otherwise push this one to
        // .bad.2.
        std::filesystem::remove_all(Data.SaveFolder());
        c.Make(*this);
        // A folder has no text to compare, so that case is recognised by the entry inside it after
        // the move.
        const bool folder = Files::DirectoryExists(Data.Slot(1));
        const std::string before = folder ? "" : Files::ReadAllText(Data.Slot(1));
        // 123 differs from the default 0, so the checks can tell a record left alone from one that
        // was reset.
        GameEnvironment::Data.CurrentMoney = 123;
        engine::LogCapture log;
        Boot({.Encrypted = c.Encrypted});
        EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 123) << "the restore ends at the error";
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].Message.find("could not be loaded"), std::string::npos);
        EXPECT_LT(log.Entries()[0].Message.size(), 600u) << "a readable line";
        // The restore leaves the file alone; the next save moves it aside first.
        EXPECT_EQ(folder, Files::DirectoryExists(Data.Slot(1)));
        // Sends the quit message straight to the world, so the loop can go on with the same
        // engine.
        GetEngine().GetWorld().SendApplicationQuit();
        EXPECT_TRUE(log.Contains("SaveData_1.save.bad", LogLevel::Info));
        if (folder)
            EXPECT_TRUE(Files::DirectoryExists(Data.Slot(1) + ".bad/inside"));
        else
            EXPECT_EQ(Files::ReadAllText(Data.Slot(1) + ".bad"), before);
        ASSERT_TRUE(ReadSlot(c.Encrypted).has_value());
        EXPECT_EQ(ReadSlot(c.Encrypted)->CurrentMoney, 123);
        // Once set aside, later saves just write the slot.
        GetEngine().GetWorld().SendApplicationQuit();
        // The slot now holds a good record. If the manager still took it for bad, this second quit
        // would move it to .bad.2.
        EXPECT_FALSE(Files::FileExists(Data.Slot(1) + ".bad.2"));
    }
}

// The text "first" is no record, so the restore fails and the quit save has to move it. Numbering
// starts at 2 because the plain .bad name counts as the first.
TEST_F(SaveManagerTest, AnEarlierBadFileKeepsItsNameAndTheNewOneTakesTheNext) {
    WriteSlot("first");
    Files::WriteAllText(Data.Slot(1) + ".bad", "older");
    Boot({});
    GetEngine().Quit();
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1) + ".bad"), "older");
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1) + ".bad.2"), "first");
}

TEST_F(SaveManagerTest, MissingPassPhraseIsAClearStartUpErrorAndTheFileStays) {
    // Scrambled while the pass phrase is still there; once it is removed, this call would throw.
    TessalSaveToJson::SaveData(GameData(), 1, true);
    const std::string before = Files::ReadAllText(Data.Slot(1));
    Store.Remove();
    Boot({.Encrypted = true});
    ASSERT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logs().Contains(Store.FileName() + "': the asset is missing", LogLevel::Error));
    GetEngine().Quit(); // the quit save fails too: the file is not touched
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1)), before);
    // A missing pass phrase says nothing about the slot, which may be perfectly good, so it must
    // not be set aside as a bad file.
    EXPECT_FALSE(Files::FileExists(Data.Slot(1) + ".bad"));
}

TEST_F(SaveManagerTest, FailedTimedSaveIsLoggedAndTriedAgainAtTheNextPeriod) {
    int count = 0;
    static int* s_count;
    s_count = &count;
    SaveManager::OnAutoSave.Subscribe(+[] { ++*s_count; });
    Boot({.AutoSave = true, .Every = 1});
    StepFrames(1);
    // The hook runs just before the finished temporary takes the slot's name, so throwing here
    // fails the save with the slot still untouched.
    Files::SetBeforeRenameHook([](const std::string&) { throw engine::IOException("disk full"); });
    StepSeconds(3.05f);
    // The event is raised before the save is tried, so it counts attempts, failed ones included.
    EXPECT_EQ(count, 3);
    int failures = 0;
    for (const auto& entry : Logs().Entries())
        failures += entry.Level == LogLevel::Error &&
                    entry.Message == "Save: timed save failed; trying again at the next period: Could not "
                                     "replace file '" +
                                         Data.Slot(1) + "': disk full";
    EXPECT_EQ(failures, 3);
    EXPECT_FALSE(Files::FileExists(Data.Slot(1)));
    // Once the disk has room again, the next timed save lands.
    Files::SetBeforeRenameHook({});
    GameEnvironment::Data.CurrentMoney = 40;
    // This brings the clock to about 4.05 s, one more period, so exactly one further save is due.
    StepSeconds(1);
    EXPECT_EQ(count, 4);
    ASSERT_TRUE(ReadSlot(false).has_value());
    EXPECT_EQ(ReadSlot(false)->CurrentMoney, 40);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3);
    // Failing again until the end, the quit save is still tried, and lands once the disk has room.
    Files::SetBeforeRenameHook([](const std::string&) { throw engine::IOException("disk full"); });
    // The saves near 5 and 6 s both fail. That must neither cancel the quit save nor turn the exit
    // status into a failure.
    StepSeconds(2);
    Files::SetBeforeRenameHook({});
    GameEnvironment::Data.CurrentMoney = 41;
    GetEngine().Quit();
    EXPECT_EQ(ReadSlot(false)->CurrentMoney, 41);
    EXPECT_EQ(GetEngine().ExitCode(), 0);
}

TEST_F(SaveManagerTest, FailedQuitSaveLogsOneClearLineAndSetsAFailingExitStatus) {
    // Break runs after the boot, so the start-up check passes and the fault first shows at the
    // quit save. Reason is a piece of the text that must reach the log.
    struct Case {
        const char* Name;
        std::function<void(SaveManagerTest&)> Break;
        const char* Reason;
    };
    const Case cases[] = {
        {"disk full",
         [](SaveManagerTest&) {
             Files::SetBeforeRenameHook(
                 [](const std::string&) { throw engine::IOException("No space left on device"); });
         },
         "No space left on device"},
        {"a folder where the save file belongs",
         [](SaveManagerTest& t) { Files::CreateDirectory(t.Data.Slot(1) + "/inside"); }, "Is a directory"},
        {"a data folder that is a file",
         [](SaveManagerTest& t) {
             Files::WriteAllText(t.Data.Path() + "/file", "x");
             Files::SetPersistentDataPath(t.Data.Path() + "/file");
         },
         "Could not create folder '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Data.SaveFolder());
        Files::SetPersistentDataPath(Data.Path());
        // The previous case left the status at 1, and a quit with a failing status skips the save,
        // so this case would log no error at all.
        GetEngine().SetExitCode(0);
        Boot({});
        c.Break(*this);
        engine::LogCapture log;
        GetEngine().GetWorld().SendApplicationQuit();
        // Taken off before the first ASSERT, which returns from the test when it fails and would
        // leave the hook set for the tests that follow.
        Files::SetBeforeRenameHook({});
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
        EXPECT_TRUE(log.Entries()[0].Message.starts_with("Save: progress not saved on quit: "))
            << log.Entries()[0].Message;
        EXPECT_NE(log.Entries()[0].Message.find(c.Reason), std::string::npos) << log.Entries()[0].Message;
        EXPECT_EQ(GetEngine().ExitCode(), 1);
    }
    // A quit save that lands leaves the status alone.
    Files::SetPersistentDataPath(Data.Path());
    std::filesystem::remove_all(Data.SaveFolder());
    GetEngine().SetExitCode(0);
    Boot({});
    GetEngine().Quit();
    EXPECT_TRUE(ReadSlot(false).has_value());
    EXPECT_EQ(GetEngine().ExitCode(), 0);
}

// Runs `f` with file-system checks made as another user than root (root reads any file), for this thread.
template <class F>
void AsAnotherUser(F&& f) {
    // Without root the permission checks already apply, so there is nothing to switch.
    if (::geteuid() != 0) {
        f();
        return;
    }
    ::setfsuid(65534);
    // The user is put back on both ways out; otherwise every later file access on this thread
    // would run with the wrong rights.
    try {
        f();
    } catch (...) {
        ::setfsuid(0);
        throw;
    }
    ::setfsuid(0);
}

TEST_F(SaveManagerTest, ASaveFileThatCannotBeReadStopsTheGameAndStaysAsItIs) {
    GameData saved;
    saved.CurrentMoney = 900;
    TessalSaveToJson::SaveData(saved, 1, false);
    const std::string before = Files::ReadAllText(Data.Slot(1));
    // Folders open to all, the file to nobody.
    std::filesystem::permissions(Data.Path(), std::filesystem::perms::all);
    // The other user must be able to enter and write the folder, so that the file's own
    // permissions are the one obstacle.
    std::filesystem::permissions(Data.SaveFolder(), std::filesystem::perms::all);
    std::filesystem::permissions(Data.Slot(1), std::filesystem::perms::none);
    engine::LogCapture log;
    AsAnotherUser([&] {
        // A one-second period and two seconds of play give a timed save its chance to replace the
        // file, and the quit gives another. Neither may take it.
        Boot({.AutoSave = true, .Every = 1});
        StepSeconds(2);
        GetEngine().Quit();
    });
    // Reading is allowed again, or the comparison below would fail for a test run without root.
    std::filesystem::permissions(Data.Slot(1),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(GetEngine().QuitRequested());
    EXPECT_EQ(GetEngine().ExitCode(), 1);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries().back().Message,
              "Save: the save file '" + Data.Slot(1) +
                  "' cannot be read (Permission denied); the game stops, and the file stays as it is");
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1)), before);
    // A single entry means no .bad copy and no temporary was left beside the slot.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data.SaveFolder()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SaveManagerTest, ASaveFolderThatCannotTakeASaveStopsTheGameBeforeItStarts) {
    struct Case {
        const char* Name;
        std::function<void(SaveManagerTest&)> Break;
        std::string Reason;
        bool FullDisk = false; // the start-up check's writes fail part way
    };
    const Case cases[] = {
        {"a file in the save folder's place",
         [](SaveManagerTest& t) { Files::WriteAllText(t.Data.SaveFolder(), "x"); },
         "'" + Data.SaveFolder() + "' is a file, not a folder"},
        {"a full disk", [](SaveManagerTest&) { Files::SetBeforeRenameHook({}); }, "File too large", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the first case a plain file sits at this path; remove_all deletes it as readily as a
        // folder.
        std::filesystem::remove_all(Data.SaveFolder());
        GetEngine().SetExitCode(0);
        c.Break(*this);
        engine::LogCapture log;
        {
            // The limit ends with this block, so it covers the start-up check and nothing after
            // it.
            std::optional<engine::testing::FileSizeLimit> full;
            if (c.FullDisk)
                full.emplace(16);
            Boot({});
        }
        EXPECT_TRUE(GetEngine().QuitRequested());
        EXPECT_EQ(GetEngine().ExitCode(), 1);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Entries().back().Message, "Save: the save folder '" + Data.SaveFolder() +
                                                    "' cannot take a save (" + c.Reason +
                                                    "); the game stops before it starts");
        // The manager has already given up, so quit must neither try a save nor log a second
        // error.
        GetEngine().GetWorld().SendApplicationQuit();
        EXPECT_FALSE(Files::FileExists(Data.Slot(1)));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "no second line at quit";
    }
}

// A non-zero exit status set by anyone keeps the quit save from running, so the 5 in memory is
// dropped and the stored 900 stays.
TEST_F(SaveManagerTest, AGameStoppingOnAnErrorLeavesTheSaveAsItWas) {
    GameData saved;
    saved.CurrentMoney = 900;
    TessalSaveToJson::SaveData(saved, 1, false);
    const std::string before = Files::ReadAllText(Data.Slot(1));
    Boot({});
    GameEnvironment::Data.CurrentMoney = 5;
    GetEngine().SetExitCode(1); // a level that failed to load, say
    engine::LogCapture log;
    GetEngine().Quit();
    EXPECT_EQ(Files::ReadAllText(Data.Slot(1)), before);
    EXPECT_TRUE(log.Contains("the save file stays as it was", LogLevel::Info));
    EXPECT_EQ(GetEngine().ExitCode(), 1);
}

} // namespace
