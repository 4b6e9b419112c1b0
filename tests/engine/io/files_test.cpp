/*
 * Exercises file reading, writing, atomic replacement and folder locking on a real temporary
 * folder that each test gets for itself. Failures are provoked for real where possible: missing
 * folders, a file-size limit, permissions, dangling links and killed child processes; a hook
 * called just before the rename stands in for the rest. Failure checks look at three things: the
 * message names the path, the old content survives, and the count of folder entries shows that no
 * temporary is left. The hook and the data path are process-wide, so the fixture resets them after
 * each test.
 */
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"

#include "engine/core/Exceptions.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place with a unique name, so it needs a writable string
        // that ends in them.
        std::string pattern = (fs::temp_directory_path() / "files_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    // A hook left set would fire in the next test's replace, possibly through captures that no
    // longer exist. The error code keeps a failed removal from throwing.
    void TearDown() override {
        Files::SetBeforeRenameHook({});
        Files::SetPersistentDataPath("");
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    std::string Path(const std::string& name) const { return _dir + "/" + name; }
    // Counts the folder's direct entries, not those of subfolders; a temporary left beside its
    // target raises it by one.
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
    }
    std::string _dir;
};

// Sets an environment variable for one test and restores it after.
class ScopedEnv {
public:
    // A null value removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied, as the pointer from getenv may not outlast the setenv below.
        if (const char* old = std::getenv(name))
            _old = old, _had = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Guards on the same variable may be nested: they are destroyed in reverse order, so each
    // restores what it found.
    ~ScopedEnv() {
        if (_had)
            ::setenv(_name, _old.c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Keeps the pointer, not a copy, so the name must outlive the guard; string literals do.
    const char* _name;
    std::string _old;
    // Tells a variable that was unset from one that was set to an empty string.
    bool _had = false;
};

// Returns the message of the IOException that f throws, or an empty string if it throws nothing,
// in which case a search for the path in it fails the test. Other exceptions pass through.
template <class F>
std::string IOErrorOf(F&& f) {
    try {
        f();
    } catch (const IOException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(FilesTest, TextRoundTripsByteExact) {
    // The length 11 keeps both zero bytes, where a plain literal would end at the first. The
    // literal with the byte order mark is split because the "b" of "bom" would otherwise be read
    // as a further hex digit of the escape.
    const std::string cases[] = {
        "",
        "plain ascii\n",
        std::string("nul\0inside\0", 11),
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC",
        "\xEF\xBB\xBF"
        "bom kept as written",
        "crlf\r\nstays\r\n",
        std::string(200000, 'x'),
    };
    for (const std::string& text : cases) {
        Files::WriteAllText(Path("a.txt"), text);
        EXPECT_EQ(Files::ReadAllText(Path("a.txt")), text);
        Files::ReplaceAtomically(Path("b.txt"), text);
        EXPECT_EQ(Files::ReadAllText(Path("b.txt")), text);
    }
}

TEST_F(FilesTest, WriteReplacesWholeContent) {
    Files::WriteAllText(Path("a.txt"), "a much longer first content");
    // Shorter than what it overwrites, so a write that did not truncate would leave the old tail
    // behind.
    Files::WriteAllText(Path("a.txt"), "short");
    EXPECT_EQ(Files::ReadAllText(Path("a.txt")), "short");
}

TEST_F(FilesTest, MissingFilesAndFoldersFailNamingThePath) {
    std::string missing = Path("nope.txt");
    std::string message = IOErrorOf([&] { Files::ReadAllText(missing); });
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    // The system's own reason is part of the message, next to the path.
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;

    std::string inMissingFolder = Path("no/such/folder/x.txt");
    message = IOErrorOf([&] { Files::WriteAllText(inMissingFolder, "x"); });
    EXPECT_NE(message.find(inMissingFolder), std::string::npos) << message;
    message = IOErrorOf([&] { Files::ReplaceAtomically(inMissingFolder, "x"); });
    EXPECT_NE(message.find(inMissingFolder), std::string::npos) << message;

    // A folder in place of a file is an error too, not empty text.
    message = IOErrorOf([&] { Files::ReadAllText(_dir); });
    EXPECT_NE(message.find(_dir), std::string::npos) << message;
}

TEST_F(FilesTest, ExistsTellsFilesFromFolders) {
    Files::WriteAllText(Path("f"), "x");
    EXPECT_TRUE(Files::FileExists(Path("f")));
    EXPECT_FALSE(Files::DirectoryExists(Path("f")));
    EXPECT_TRUE(Files::DirectoryExists(_dir));
    EXPECT_FALSE(Files::FileExists(_dir));
    EXPECT_FALSE(Files::FileExists(Path("g")));
    EXPECT_FALSE(Files::DirectoryExists(Path("g")));
    EXPECT_FALSE(Files::FileExists(""));
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsExisting) {
    // The doubled and the trailing separator must not produce folders with empty names.
    std::string deep = Path("a/b//c/");
    Files::CreateDirectory(deep);
    EXPECT_TRUE(Files::DirectoryExists(Path("a/b/c")));
    // A folder that already exists is accepted without an error.
    Files::CreateDirectory(deep);
    // A doubled separator names the same file.
    Files::WriteAllText(Path("a/b/c/f.save"), "x");
    EXPECT_TRUE(Files::FileExists(Path("a/b/c//f.save")));

    Files::WriteAllText(Path("file"), "x");
    std::string message = IOErrorOf([&] { Files::CreateDirectory(Path("file/sub")); });
    EXPECT_NE(message.find(Path("file/sub")), std::string::npos) << message;
}

TEST_F(FilesTest, ReplaceKeepsOldFileWhenFailureIsInjectedBeforeRename) {
    std::string target = Path("SaveData_1.save");
    Files::WriteAllText(target, "old content");
    std::string seenTemp;
    // The hook gets the temporary's path once it is written and before it is renamed over the
    // target; throwing from it acts as a failure at the last moment.
    Files::SetBeforeRenameHook([&](const std::string& temp) {
        seenTemp = temp;
        // The temporary is complete and sits in the same folder.
        EXPECT_EQ(Files::ReadAllText(temp), "new content");
        // A rename is atomic only within one file system, which the same folder ensures.
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(target).parent_path());
        throw IOException("disk unplugged");
    });
    std::string message = IOErrorOf([&] { Files::ReplaceAtomically(target, "new content"); });
    // The message names the file the caller asked for and carries the cause as well.
    EXPECT_NE(message.find(target), std::string::npos) << message;
    EXPECT_NE(message.find("disk unplugged"), std::string::npos) << message;
    EXPECT_FALSE(seenTemp.empty());
    EXPECT_FALSE(Files::FileExists(seenTemp));
    EXPECT_EQ(Files::ReadAllText(target), "old content");
    // Only the target is left: the failed replace removed its temporary.
    EXPECT_EQ(EntryCount(), 1u);

    // With the hook cleared the same call goes through, so the earlier failure left nothing that
    // blocks a retry.
    Files::SetBeforeRenameHook({});
    Files::ReplaceAtomically(target, "new content");
    EXPECT_EQ(Files::ReadAllText(target), "new content");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, ReplaceOntoAFolderFailsAndCleansUp) {
    Files::CreateDirectory(Path("taken"));
    Files::WriteAllText(Path("taken/inner"), "x");
    // The temporary can be written here, but a file cannot be renamed onto a folder, so the
    // failure comes at the last step and the clean-up must still happen.
    std::string message = IOErrorOf([&] { Files::ReplaceAtomically(Path("taken"), "text"); });
    EXPECT_NE(message.find(Path("taken")), std::string::npos) << message;
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(Files::ReadAllText(Path("taken/inner")), "x");
}

TEST_F(FilesTest, ReplaceKeepsOldFileWhenTheWriteFails) {
    std::string target = Path("f");
    Files::WriteAllText(target, "old");
    // A file-size limit makes the write of the temporary fail part way, as a full disk would.
    std::string message;
    {
        // 4096 bytes against a limit of 16. The guard sits in its own block so that the limit is
        // lifted before the checks below.
        engine::testing::FileSizeLimit limit(16);
        message = IOErrorOf([&] { Files::ReplaceAtomically(target, std::string(4096, 'n')); });
    }
    EXPECT_NE(message.find(target), std::string::npos) << message;
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(Files::ReadAllText(target), "old");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, ReplaceInReadOnlyFolderKeepsOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    Files::CreateDirectory(Path("ro"));
    // Written while the folder is still writable. Mode 0555 then forbids new entries, so the
    // temporary cannot be created.
    Files::WriteAllText(Path("ro/f"), "old");
    ::chmod(Path("ro").c_str(), 0555);
    // IOErrorOf catches the failure, so the line after it always gives the folder its write
    // permission back; without that, teardown could not delete the file inside.
    std::string message = IOErrorOf([&] { Files::ReplaceAtomically(Path("ro/f"), "new"); });
    ::chmod(Path("ro").c_str(), 0755);
    EXPECT_NE(message.find(Path("ro/f")), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_EQ(Files::ReadAllText(Path("ro/f")), "old");
}

TEST_F(FilesTest, MoveRenamesFilesAndFoldersAndNamesBothPathsOnFailure) {
    Files::WriteAllText(Path("a"), "x");
    Files::Move(Path("a"), Path("b"));
    EXPECT_FALSE(Files::FileExists(Path("a")));
    EXPECT_EQ(Files::ReadAllText(Path("b")), "x");
    Files::CreateDirectory(Path("d"));
    Files::Move(Path("d"), Path("e"));
    EXPECT_TRUE(Files::DirectoryExists(Path("e")));
    // A move has two paths and either may be the cause, so both are in the message.
    std::string message = IOErrorOf([&] { Files::Move(Path("missing"), Path("c")); });
    EXPECT_NE(message.find(Path("missing")), std::string::npos) << message;
    EXPECT_NE(message.find(Path("c")), std::string::npos) << message;
}

TEST_F(FilesTest, PersistentDataPathOrder) {
    // Removed first, since this variable outranks the two others and a value in the tester's
    // environment would decide the result.
    ScopedEnv data("IDLESHOP_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data/");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Files::PersistentDataPath(), "/xdg/data/IdleShop");
    {
        // A relative XDG_DATA_HOME is ignored, and the path falls back to the one under HOME.
        ScopedEnv relative("XDG_DATA_HOME", "relative");
        EXPECT_EQ(Files::PersistentDataPath(), "/home/player/.local/share/IdleShop");
    }
    {
        ScopedEnv empty("XDG_DATA_HOME", "");
        EXPECT_EQ(Files::PersistentDataPath(), "/home/player/.local/share/IdleShop");
    }
    // This folder is used as given, without "IdleShop" appended; only the trailing slash goes.
    ScopedEnv set("IDLESHOP_DATA_DIR", "/tmp/idle/");
    EXPECT_EQ(Files::PersistentDataPath(), "/tmp/idle");
    // A path set in code outranks the environment, and an empty one hands the choice back to it.
    Files::SetPersistentDataPath(_dir + "/");
    EXPECT_EQ(Files::PersistentDataPath(), _dir);
    Files::SetPersistentDataPath("");
    EXPECT_EQ(Files::PersistentDataPath(), "/tmp/idle");
}

TEST_F(FilesTest, EachReplaceTakesANewTemporaryNameWhateverIsAlreadyTaken) {
    // The names a process-id-and-count scheme would take, left by an earlier run with this process id.
    const std::string target = Path("SaveData_1.save");
    std::set<std::string> taken;
    for (int n = 0; n < 500; ++n) {
        const std::string name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        Files::WriteAllText(name, "stale");
        taken.insert(name);
    }
    std::set<std::string> used;
    Files::SetBeforeRenameHook([&](const std::string& temp) { used.insert(temp); });
    for (int n = 0; n < 20; ++n) {
        const std::string text = "save " + std::to_string(n);
        ASSERT_NO_THROW(Files::ReplaceAtomically(target, text));
        EXPECT_EQ(Files::ReadAllText(target), text);
    }
    // Twenty replaces, twenty different names: a name is not used again even though its file is
    // gone after the rename.
    EXPECT_EQ(used.size(), 20u);
    for (const std::string& temp : used) {
        EXPECT_TRUE(temp.starts_with(target + ".tmp-")) << temp;
        EXPECT_FALSE(taken.contains(temp)) << temp;
        EXPECT_FALSE(Files::FileExists(temp)) << temp;
    }
    // The 500 stale files are untouched, and the target is the one entry added.
    EXPECT_EQ(EntryCount(), taken.size() + 1);
}

TEST_F(FilesTest, RemoveStaleTemporariesTakesWhatAKilledReplaceLeftAndNothingElse) {
    const std::string target = Path("SaveData_1.save");
    Files::WriteAllText(target, "whole");
    // A process killed between writing its temporary and the rename.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, SIGKILL cannot be caught, so no clean-up runs. Were the hook not reached, the
    // plain exit would fail the parent's signal check, and it would end the child without running
    // the fixture's teardown on the shared folder.
    if (child == 0) {
        Files::SetBeforeRenameHook([](const std::string&) { ::raise(SIGKILL); });
        Files::ReplaceAtomically(target, "cut short");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(EntryCount(), 2u) << "the killed replace leaves its temporary";
    // An older run's names, and things that are not this file's temporaries.
    Files::WriteAllText(target + ".tmp-1-0", "old run");
    // The prefix alone, with nothing after it, does not count as a temporary.
    Files::WriteAllText(target + ".tmp-", "no suffix");
    Files::WriteAllText(target + ".bad", "set aside");
    // "SaveData_10.save" begins like "SaveData_1" but is another file, whose temporaries must
    // stay.
    Files::WriteAllText(Path("SaveData_10.save.tmp-1-0"), "another slot");
    Files::CreateDirectory(target + ".tmp-folder");
    // The folder above and this link have fitting names but are not regular files, so both stay.
    ASSERT_EQ(::symlink(target.c_str(), (target + ".tmp-link").c_str()), 0);

    // The two are the killed child's temporary and the older run's "tmp-1-0".
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 2);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(_dir))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"SaveData_1.save", "SaveData_1.save.tmp-", "SaveData_1.save.bad",
                                           "SaveData_10.save.tmp-1-0", "SaveData_1.save.tmp-folder",
                                           "SaveData_1.save.tmp-link"}));
    EXPECT_EQ(Files::ReadAllText(target), "whole");
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 0);
    // A folder that does not exist holds nothing to remove: the result is 0, not an error.
    EXPECT_EQ(Files::RemoveStaleTemporaries(Path("no/such/folder/f")), 0);
}

TEST_F(FilesTest, ReadWithALimitRefusesALargerFileNamingIt) {
    struct Case {
        size_t Size;
        size_t Limit;
        bool Read;
    };
    // The limit is inclusive: 1024 bytes pass a limit of 1024 and 1025 do not; a limit of 0 admits
    // only an empty file. The last two cases repeat this with larger files and a limit of 1048576
    // bytes.
    for (Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1024, 1024, true}, Case{1025, 1024, false},
                   Case{300000, 1 << 20, true}, Case{(1 << 20) + 1, 1 << 20, false}}) {
        SCOPED_TRACE(std::to_string(c.Size) + " bytes, limit " + std::to_string(c.Limit));
        const std::string text(c.Size, 'x');
        Files::WriteAllText(Path("f"), text);
        if (c.Read) {
            EXPECT_EQ(Files::ReadAllText(Path("f"), c.Limit), text);
        } else {
            const std::string message = IOErrorOf([&] { Files::ReadAllText(Path("f"), c.Limit); });
            EXPECT_NE(message.find(Path("f")), std::string::npos) << message;
            EXPECT_NE(message.find("larger than " + std::to_string(c.Limit) + " bytes"), std::string::npos)
                << message;
        }
    }
}

TEST_F(FilesTest, ReadErrorsOfAFileThatIsThereAreReadErrorsAndATooLargeFileIsNot) {
    // A folder opens but does not read.
    EXPECT_THROW(Files::ReadAllText(_dir), FileReadError);
    Files::WriteAllText(Path("f"), "xx");
    // FileReadError is a kind of IOException, so its handler has to come first; only the plain
    // IOException is the expected outcome.
    try {
        Files::ReadAllText(Path("f"), 1);
        ADD_FAILURE() << "read a file over the limit";
    } catch (const FileReadError&) {
        ADD_FAILURE() << "a file over the limit was read and is not unreadable";
    } catch (const IOException&) {
    }
}

TEST_F(FilesTest, CreateDirectoryNamesWhatStandsInTheWay) {
    const std::string file = Path("file"), link = Path("link"), missing = Path("missing");
    Files::WriteAllText(file, "x");
    struct Case {
        std::string At;     // what stands in the way
        std::string Target; // where the link points; empty: no link
        std::string Reason;
    };
    for (const Case& c : {
             Case{file, "", "'" + file + "' is a file, not a folder"},
             Case{link, missing, "'" + link + "' is a link to '" + missing + "', which does not exist"},
             Case{link, file, "'" + link + "' is a link to '" + file + "', which is not a folder"},
         }) {
        SCOPED_TRACE(c.Reason);
        if (!c.Target.empty())
            fs::create_symlink(c.Target, c.At);
        // Asking for the obstacle itself and for a folder below it must give the same reason,
        // while Path() gives back the folder that was asked for.
        for (const std::string& folder : {c.At, c.At + "/below"}) {
            try {
                Files::CreateDirectory(folder);
                ADD_FAILURE() << "created " << folder;
            } catch (const FileError& e) {
                EXPECT_EQ(e.Path(), folder);
                EXPECT_EQ(e.Reason(), c.Reason);
            }
        }
        // Clears the name for the next case's link. In the first case there is no link, and
        // removing nothing is not an error.
        fs::remove(link);
    }
}

TEST_F(FilesTest, CheckCanReplaceLeavesNothingAndNamesTheFolderWhenItCannot) {
    // The check tries out a write of the given size in the target's folder and cleans up after
    // itself, so the folder is still empty.
    Files::CheckCanReplace(Path("SaveData_1.save"), 4096);
    EXPECT_EQ(EntryCount(), 0u);

    // A file-size limit fails the write part way, as a full disk does.
    std::string path, reason;
    try {
        engine::testing::FileSizeLimit limit(16);
        Files::CheckCanReplace(Path("SaveData_1.save"), 4096);
    } catch (const FileError& e) {
        // Copied out so that the checks run after the limit has gone. If nothing is thrown both
        // stay empty and the checks fail.
        path = e.Path();
        reason = e.Reason();
    }
    // The error names the folder and not the save file, which does not exist yet.
    EXPECT_EQ(path, _dir);
    EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
    EXPECT_EQ(EntryCount(), 0u);

    try {
        Files::CheckCanReplace(Path("no/such/f"), 10);
        ADD_FAILURE() << "checked a missing folder";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), Path("no/such"));
    }
}

TEST_F(FilesTest, AFolderLockIsExclusiveUntilItsHolderGoes) {
    const std::string folder = Path("data/deeper");
    {
        // Taking the lock also creates the folder with its missing parents.
        FolderLock held(folder);
        EXPECT_TRUE(Files::DirectoryExists(folder));
        EXPECT_TRUE(held.Locked());
        // The lock keeps out a second holder in the same process as well.
        EXPECT_THROW(FolderLock second(folder), FolderInUseException);
    }
    FolderLock again(folder);
    EXPECT_TRUE(again.Locked());
}

TEST_F(FilesTest, AKilledHolderLeavesTheFolderFree) {
    const std::string folder = Path("data");
    // Tells the parent when the child has the lock: the child writes one byte after taking it, and
    // the parent's read blocks until then.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock held(folder);
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        // Holds the lock until killed; the loop is needed because pause returns after a handled
        // signal.
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    try {
        FolderLock second(folder);
        ADD_FAILURE() << "took a folder that another process holds";
    } catch (const FolderInUseException& e) {
        EXPECT_EQ(std::string(e.what()), "another game is running on the data folder '" + folder + "'");
    }
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it has ended, and its lock with it, before the folder
    // is locked again.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The folder still exists after the kill, but that alone does not make it count as taken.
    FolderLock free(folder);
    EXPECT_TRUE(free.Locked());
}

TEST_F(FilesTest, AFolderLockOnSomethingThatIsNotAFolderSaysWhat) {
    // The link is there but its target is not, so the folder can neither be used nor created under
    // that name.
    fs::create_symlink(Path("nowhere"), Path("data"));
    try {
        FolderLock lock(Path("data"));
        ADD_FAILURE() << "locked a dangling link";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Reason(),
                  "'" + Path("data") + "' is a link to '" + Path("nowhere") + "', which does not exist");
    }
}
