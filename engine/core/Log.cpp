/*
 * Sends each log line to the open captures and, when enabled, to standard error, and shortens long
 * text for messages. A LogCapture registers its address on construction and removes it on
 * destruction, and Log::Write appends to the entries of those registered.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
bool g_console = true;
std::vector<LogCapture*>& Captures() {
    // Built on first use, so a capture or log call made during static initialisation finds a ready
    // list.
    static std::vector<LogCapture*> captures;
    return captures;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    for (LogCapture* capture : Captures())
        capture->_entries.push_back({level, std::string(message)});
    // The precision passes the length explicitly, because a string_view need not end in a null
    // character.
    if (g_console)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetConsoleEnabled(bool enabled) {
    g_console = enabled;
}

namespace {

// Where to cut `text` to at most `maxBytes` bytes without splitting a UTF-8 sequence.
std::size_t CutPoint(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t cut = maxBytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut backs up to a lead byte. For
    // "aé" (61 C3 A9) and a limit of 2, it moves from A9 to C3 and keeps only "a".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

std::string Log::Quoted(std::string_view name, char mark) {
    const std::size_t cut = CutPoint(name, QUOTED_LENGTH);
    std::string quoted;
    // The 32 spare bytes hold 14 fixed characters of marks and suffix plus up to 18 digits.
    quoted.reserve(cut + 32);
    quoted.push_back(mark);
    quoted.append(name.substr(0, cut));
    if (cut < name.size()) {
        quoted.append("...");
        quoted.push_back(mark);
        quoted.append(" (");
        // Gives the full length, not the kept one: 70 ASCII letters yield 64 letters, then "...",
        // the mark and (70 bytes).
        quoted.append(std::to_string(name.size()));
        quoted.append(" bytes)");
    } else {
        quoted.push_back(mark);
    }
    return quoted;
}

std::string Log::Shortened(std::string_view text, std::size_t maxBytes) {
    const std::size_t cut = CutPoint(text, maxBytes);
    std::string shortened(text.substr(0, cut));
    // The suffix comes on top of maxBytes: "abcdef" cut to 4 gives "abcd... (6 bytes)".
    if (cut < text.size()) {
        shortened.append("... (");
        shortened.append(std::to_string(text.size()));
        shortened.append(" bytes)");
    }
    return shortened;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removes by address, so captures may close in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.Level == level && e.Message.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.Message.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Level == level; }));
}

} // namespace engine
