// An exclusive hold on a folder for as long as the object lives: an advisory lock (flock) on a lock file in
// the folder. The system releases it when the process ends, however it ends, so a killed game never leaves
// its folder held.
#pragma once

#include "engine/io/Files.h"

#include <string>
#include <string_view>

namespace engine {

/// Another process holds the folder's lock.
class FolderInUseException : public IOException {
public:
    using IOException::IOException;
};

class FolderLock {
public:
    /// The lock file's name in the folder. It is left in place: the lock is on the open file, not on the
    /// file being there.
    static constexpr std::string_view LOCK_FILE = "IdleShop.lock";

    /// Creates the folder as needed and takes its lock. FolderInUseException when another process holds it,
    /// FileError when the folder or its lock file cannot be made. Where the file system has no locks the
    /// folder is taken unlocked, and Locked() says so.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// False when the file system refused locks: a second game on the folder would not be stopped.
    bool Locked() const { return _locked; }

private:
    int _fd = -1;
    bool _locked = false;
};

} // namespace engine
