#include "engine/io/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::FolderLock(const std::string& folder) {
    Files::CreateDirectory(folder);
    const std::string file = folder + "/" + std::string(LOCK_FILE);
    // Read-only is enough for a lock, and opens an existing lock file on a read-only file system too.
    _fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (_fd < 0)
        throw FileError("Could not create the lock file", file, std::strerror(errno));
    int result = 0;
    do
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        _locked = true;
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        ::close(_fd);
        _fd = -1;
        throw FolderInUseException("another game is running on the data folder '" + folder + "'");
    }
    // A file system without locks (ENOLCK, EINVAL, EOPNOTSUPP): the folder is still usable.
}

FolderLock::~FolderLock() {
    if (_fd >= 0)
        ::close(_fd);
}

} // namespace engine
