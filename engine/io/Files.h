// Files under the persistent data folder: folders, whole-file UTF-8 text, and a crash-safe replace.
// Paths are UTF-8 byte strings. Every failure throws engine::IOException naming the path and the OS reason
// (a FileError, which holds the two apart).
#pragma once

#include "engine/core/Exceptions.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A failed file operation: "<what> '<path>': <reason>", with the path and the reason (the system's, or what
/// stands in the way) kept apart.
class FileError : public IOException {
public:
    FileError(std::string_view what, std::string path, std::string reason);
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _path, _reason;
};

/// A file that is there but could not be opened or read: no permission, an I/O error.
class FileReadError : public FileError {
public:
    using FileError::FileError;
};

class Files {
public:
    Files() = delete;

    /// The folder for saved data, without a trailing separator. In order: the path given to
    /// SetPersistentDataPath, $IDLESHOP_DATA_DIR, $XDG_DATA_HOME/IdleShop, ~/.local/share/IdleShop.
    /// Does not create it. Throws IOException when no home folder can be found.
    static std::string PersistentDataPath();
    /// Overrides the persistent data folder (the command line's --data-dir); an empty path clears the
    /// override.
    static void SetPersistentDataPath(std::string path);

    /// Whether `path` names an existing folder. Never throws.
    static bool DirectoryExists(const std::string& path);
    /// Creates the folder and any missing parents; an existing folder is fine. Something else in the way (a
    /// file, a link to nothing) is named in the reason.
    static void CreateDirectory(const std::string& path);
    /// Whether `path` names an existing file that is not a folder. Never throws.
    static bool FileExists(const std::string& path);

    /// The whole file's bytes (UTF-8 text is returned as it is, NUL bytes included). A file that cannot be
    /// opened or read raises FileReadError.
    static std::string ReadAllText(const std::string& path);
    /// As above, but a file of more than `maxBytes` bytes is refused with IOException before it is read.
    static std::string ReadAllText(const std::string& path, std::size_t maxBytes);
    /// Creates or truncates the file and writes `text` exactly. Not crash-safe; see ReplaceAtomically.
    static void WriteAllText(const std::string& path, std::string_view text);
    /// Writes `text` to a temporary file in the same folder, flushes it to disk and renames it over `path`.
    /// On any failure the temporary is removed, the old file stays whole, and IOException names `path`.
    /// Each attempt takes a new name, "<path>.tmp-" and random letters, created exclusively.
    static void ReplaceAtomically(const std::string& path, std::string_view text);
    /// Removes the temporaries that ReplaceAtomically left for `path` when it was cut short (a kill before
    /// the rename): the files of its folder named "<file>.tmp-" followed by anything. Returns how many
    /// went. Never throws; what cannot be listed or removed is left.
    static int RemoveStaleTemporaries(const std::string& path);
    /// Proves that a ReplaceAtomically of `path` with `bytes` bytes can be made now: writes such a temporary,
    /// flushes it and removes it. FileError naming the folder and the reason (read-only, full, no
    /// permission) when it cannot.
    static void CheckCanReplace(const std::string& path, std::size_t bytes);

    /// Renames the file or folder `from` to `to` in one step (an existing file at `to` is replaced).
    static void Move(const std::string& from, const std::string& to);

    /// Test seam: called with the temporary's path after it is written and flushed, just before the rename.
    /// A hook that throws makes the replace fail. Pass an empty function to remove it.
    using BeforeRenameHook = std::function<void(const std::string& tempPath)>;
    static void SetBeforeRenameHook(BeforeRenameHook hook);
};

} // namespace engine
