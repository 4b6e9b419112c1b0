// The engine log: information, warning and error lines to standard error and to any open capture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level;
    std::string Message;
};

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);
    /// Turns the standard-error sink on or off (captures still receive every line).
    static void SetConsoleEnabled(bool enabled);

    /// Longest part of a name that Quoted keeps, in bytes.
    static constexpr std::size_t QUOTED_LENGTH = 64;
    /// A name for a log line, in single quotes (or `mark`); a longer one than QUOTED_LENGTH bytes is cut
    /// there (at a whole UTF-8 character) and followed by "..." and its length: 'Level 1AAAA...' (104857600
    /// bytes).
    static std::string Quoted(std::string_view name, char mark = '\'');
    /// `text` cut to at most `maxBytes` bytes (at a whole UTF-8 character), then "..." and its length.
    static std::string Shortened(std::string_view text, std::size_t maxBytes);
};

/// Collects every log line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    /// True when a line at `level` contains `text`.
    bool Contains(std::string_view text, LogLevel level) const;
    /// True when any line contains `text`.
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

} // namespace engine
