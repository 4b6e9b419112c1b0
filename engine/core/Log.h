// The engine log: information, warning and error lines to standard error and to any open capture.
#pragma once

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
