/*
 * Reads, writes, replaces and moves files through POSIX calls, and works out the per-user data
 * folder. Failures surface as exceptions that carry the path and the system's reason. An atomic
 * replace writes a uniquely named temporary beside the target, flushes it, runs the optional hook,
 * renames it over the target and then flushes the folder. The cleanup of leftovers recognises
 * those temporaries by the same name prefix. The path override and the rename hook are
 * process-wide state.
 */
#include "engine/io/Files.h"

#include "engine/core/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

constexpr const char* AppFolder = "IdleShop";

// Returns a reference to a function-local static, so the setter assigns through it and it exists
// from its first use. Empty means no override.
std::string& OverridePath() {
    static std::string path;
    return path;
}

Files::BeforeRenameHook& RenameHook() {
    static Files::BeforeRenameHook hook;
    return hook;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Takes the error as a value: callers must pick errno up before any other call can change it.
[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
    throw FileError(what, path, Reason(error));
}

[[noreturn]] void FailRead(const std::string& path, int error) {
    throw FileReadError("Could not read file", path, Reason(error));
}

// What stands where a folder should be, for an error: a file, a link to nothing or to a file.
std::string NotAFolder(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        // readlink adds no terminator and returns the length, so the buffer is cut to it; a failed
        // call leaves an empty name.
        target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        struct stat pointed {};
        if (::stat(path.c_str(), &pointed) != 0)
            return "'" + path + "' is a link to '" + target + "', which does not exist";
        return "'" + path + "' is a link to '" + target + "', which is not a folder";
    }
    return "'" + path + "' is a file, not a folder";
}

// Stops at one character so that the root stays "/"; "/data//" becomes "/data".
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A variable that is set but empty counts as unset.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. The
    // entry's strings live in buffer, and the return copies the folder out before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        return found->pw_dir;
    throw IOException("No per-user data folder: HOME is not set and the user has no home folder");
}

// Closes on scope exit; Close() reports the error of an explicit close.
class FileDescriptor {
public:
    // Takes ownership of the descriptor. A failed open's -1 is accepted too, so callers can wrap
    // first and test Get() afterwards.
    explicit FileDescriptor(int fd) : _fd(fd) {}
    // Two copies would close the same descriptor number twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    int Get() const { return _fd; }
    int Close() {
        int fd = _fd;
        // Forgotten before closing, so the destructor cannot close a number that may by then
        // belong to another file.
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Writes every byte; returns 0 or the errno of the failure.
int WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take only part of the data; the loop goes on from the first byte not yet
        // taken.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return 0;
}

// Shared by the writer and the cleanup, so both agree on what a temporary is called.
std::string TemporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

// 64 bits for a temporary's name: the kernel's random source, else the clock, the process and a count
// mixed together. The game's seeded generator is not touched.
std::uint64_t NameBits() {
    std::uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait when the random source is not ready; the
    // fallback below then applies.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    static std::atomic<std::uint64_t> count{0};
    // The count differs on each call, so two calls at the same clock reading still get different
    // bits.
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 32) ^ count.fetch_add(0x9E3779B97F4A7C15ull);
    // splitmix64's finaliser spreads the bits.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    return bits ^ (bits >> 31);
}

// Creates "<path>.tmp-" and 12 random letters or digits exclusively, trying new names while one is
// taken (process ids repeat across runs, so nothing of the process can make a name unique). Returns the
// descriptor, or -1 with errno set.
int CreateTemporary(const std::string& path, std::string& temp) {
    constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        temp = TemporaryPrefix(path);
        std::uint64_t bits = NameBits();
        // Takes one base-36 digit per round, lowest first. 36^12 is about 4.7e18 and below 2^64,
        // so the 64 bits suffice for all 12 characters.
        for (int i = 0; i < 12; ++i, bits /= Alphabet.size())
            temp += Alphabet[bits % Alphabet.size()];
        // O_EXCL fails with EEXIST when the name is taken, so an existing file is never opened or
        // overwritten. Any other error ends the attempts at once.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes `text` into a new temporary beside `path` and flushes it to the disk; returns the temporary's name.
// On failure nothing is left behind, and FileError says "<what> '<shown>'" with the reason.
std::string WriteTemporary(const std::string& path, std::string_view text, std::string_view what,
                           const std::string& shown) {
    std::string temp;
    FileDescriptor file(CreateTemporary(path, temp));
    // No unlink here: nothing was created, and temp may name a file that belongs to another
    // writer.
    if (file.Get() < 0)
        Fail(what, shown, errno);
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        Fail(what, shown, error);
    };
    if (int error = WriteFully(file.Get(), text))
        fail(error);
    // The data must reach the disk before the caller renames the file; otherwise a crash could
    // leave the final name on incomplete content.
    if (::fsync(file.Get()) != 0)
        fail(errno);
    // Closed explicitly because close can still report a write error, which the destructor would
    // drop.
    if (int error = file.Close())
        fail(error);
    return temp;
}

} // namespace

// The base class is initialised first, so the message is built from path and reason before they
// are moved into the members.
FileError::FileError(std::string_view what, std::string path, std::string reason)
    : IOException(std::string(what) + " '" + path + "': " + reason), _path(std::move(path)),
      _reason(std::move(reason)) {}

// The first source that is set wins: the override, IDLESHOP_DATA_DIR, XDG_DATA_HOME, then the home
// folder. The first two are used as they are, while the others get the app folder appended:
// "/srv/data" gives "/srv/data/IdleShop". The folder is not created here.
std::string Files::PersistentDataPath() {
    if (!OverridePath().empty())
        return OverridePath();
    if (const char* dir = NonEmptyEnv("IDLESHOP_DATA_DIR"))
        return WithoutTrailingSeparator(dir);
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    std::string base = xdg != nullptr && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.local/share";
    return WithoutTrailingSeparator(base) + "/" + AppFolder;
}

// An empty path removes the override, so the environment decides again.
void Files::SetPersistentDataPath(std::string path) {
    OverridePath() = path.empty() ? std::string() : WithoutTrailingSeparator(std::move(path));
}

// stat follows links, so a link to a folder counts as a folder.
bool Files::DirectoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for anything that is not a folder, devices and pipes included; a link to nothing gives
// false.
bool Files::FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void Files::CreateDirectory(const std::string& path) {
    if (path.empty())
        throw IOException("Could not create folder '': the path is empty");
    // Walk the path, creating each missing component.
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" yields "/a", then "/a/b". A doubled
        // or trailing slash yields a part ending in '/', which is skipped.
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (part.empty() || part.back() == '/')
            continue;
        if (::mkdir(part.c_str(), 0777) != 0) {
            const int error = errno;
            // Trying mkdir first and checking afterwards also copes with another process creating
            // the folder in between.
            if (error == EEXIST && DirectoryExists(part))
                continue;
            if (error == EEXIST)
                throw FileError("Could not create folder", path, NotAFolder(part));
            Fail("Could not create folder", path, error);
        }
    }
}

std::string Files::ReadAllText(const std::string& path) {
    return ReadAllText(path, std::numeric_limits<std::size_t>::max());
}

std::string Files::ReadAllText(const std::string& path, std::size_t maxBytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailRead(path, errno);
    auto tooLarge = [&] {
        throw IOException("Could not read file '" + path + "': larger than " + std::to_string(maxBytes) +
                          " bytes");
    };
    // Refuse a large file before reading any of it; the count below catches one that grows meanwhile.
    struct stat info {};
    // Only a regular file has a meaningful size here; for others the limit is enforced by the loop
    // alone.
    if (::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        tooLarge();
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            FailRead(path, errno);
        }
        if (count == 0)
            break;
        // text never exceeds maxBytes, so the subtraction cannot wrap, whereas adding could
        // overflow at the unlimited maximum. With a limit of 10 and 8 bytes read, a count of 3
        // exceeds the 2 left and throws.
        if (static_cast<std::size_t>(count) > maxBytes - text.size())
            tooLarge();
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

void Files::WriteAllText(const std::string& path, std::string_view text) {
    // O_TRUNC empties an existing file before the write, so a failure can leave it partly written;
    // ReplaceAtomically keeps the old content until the new is complete.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        Fail("Could not write file", path, errno);
    if (int error = WriteFully(file.Get(), text))
        Fail("Could not write file", path, error);
    if (int error = file.Close())
        Fail("Could not write file", path, error);
}

void Files::ReplaceAtomically(const std::string& path, std::string_view text) {
    // The temporary sits in the target's folder because rename works only within one file system.
    const std::string temp = WriteTemporary(path, text, "Could not replace file", path);
    // The hook sees the finished temporary while path still has its old content. If it throws, the
    // temporary is removed and the replace is abandoned.
    if (RenameHook()) {
        try {
            RenameHook()(temp);
        } catch (const std::exception& e) {
            ::unlink(temp.c_str());
            throw IOException("Could not replace file '" + path + "': " + e.what());
        } catch (...) {
            ::unlink(temp.c_str());
            throw IOException("Could not replace file '" + path + "': unknown error");
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("Could not replace file", path, error);
    }
    // Make the rename itself durable; the new file is already in place, so a failure here is not reported.
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

// Returns how many files were removed; a folder that cannot be opened counts as none. A temporary
// still being written looks the same as a leftover, so this must not run during a replace of the
// same path.
int Files::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a slash, find_last_of returns npos and adding 1 wraps to 0, which keeps the whole
    // path as the name.
    const std::string prefix = TemporaryPrefix(path.substr(path.find_last_of('/') + 1));
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    // Names are collected first so that the folder does not change while readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() > prefix.size() && name.starts_with(prefix))
            stale.emplace_back(folder + "/" + std::string(name));
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& file : stale) {
        // Only the replace's own kind of entry: a folder or a link of that name is someone else's.
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(file.c_str()) == 0)
            ++removed;
    }
    return removed;
}

// Rehearses a replace up to the rename with `bytes` spaces, so missing permission or disk space
// shows while path is untouched. Errors name the folder, not the file.
void Files::CheckCanReplace(const std::string& path, std::size_t bytes) {
    const std::string folder = FolderOf(path);
    const std::string temp = WriteTemporary(path, std::string(bytes, ' '), "Cannot save in folder", folder);
    if (::unlink(temp.c_str()) != 0)
        Fail("Cannot save in folder", folder, errno);
}

// An existing file at `to` is replaced. A move to another file system fails and throws, as rename
// does not copy.
void Files::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        throw IOException("Could not move '" + from + "' to '" + to + "': " + Reason(error));
    }
}

// An empty hook switches the step off.
void Files::SetBeforeRenameHook(BeforeRenameHook hook) {
    RenameHook() = std::move(hook);
}

} // namespace engine
