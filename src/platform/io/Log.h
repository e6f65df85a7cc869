#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

enum class LogLevel { Info, Warning, Error };

// Who wrote the entry: the game's own messages or the platform's diagnostics.
enum class LogSource { Game, Platform };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;  // UTF-8, exactly as written (no prefix)
    LogSource source = LogSource::Game;
    int frame = 0;

    bool operator==(const LogEntry&) const = default;
};

using LogListenerToken = std::uint64_t;

// Process-wide log. Entries go to the console (stderr, "[I] ", "[W] ", "[E] " prefixes), to the log file once
// one is open (the same lines after the time, for players' bug reports), and to every listener (captures, the
// headless trace). Safe to call from any thread; listeners run on the caller's thread.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    static void PlatformInfo(std::string_view text);
    static void PlatformWarning(std::string_view text);
    static void PlatformError(std::string_view text);

    static void Write(LogLevel level, LogSource source, std::string_view text);

    // Stamps entries with the current frame number; an empty function restores the default (0).
    static void SetFrameProvider(std::function<int()> provider);

    // Listeners receive every entry; the token removes the listener again. Removing an unknown token is a no-op.
    static LogListenerToken AddListener(Listener listener);
    static void RemoveListener(LogListenerToken token);

    // Console output on/off (on by default), and the least level it prints.
    static void SetConsoleEnabled(bool enabled);
    static void SetConsoleLevel(LogLevel least);

    // Every entry from now on also goes to the file at `path` (its folder is created), whatever the console
    // shows. When it grows past `maxBytes` it becomes "<stem>.1<ext>", the older ones move up, and at most
    // `keptFiles` of them stay. Replaces the file open before. False, with the reason on the console, when the
    // file cannot be opened; the log goes on without it.
    static bool OpenFile(const std::filesystem::path& path, std::size_t maxBytes = DefaultFileBytes,
                         std::size_t keptFiles = DefaultKeptFiles);
    // Stops writing the file (flushed first). A no-op when none is open.
    static void CloseFile();
    // The file open now; empty when none is.
    static std::filesystem::path FilePath();

    static constexpr std::size_t DefaultFileBytes = 1024 * 1024;
    static constexpr std::size_t DefaultKeptFiles = 3;

    // The console line of an entry: "[W] text".
    static std::string ConsoleLine(const LogEntry& entry);
};

// Records every entry written while it lives. Captures nest: each active capture sees every entry.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<LogEntry> GameEntries() const;
    std::vector<LogEntry> PlatformEntries() const;

    // Exact text match on an entry of any source.
    bool Contains(LogLevel level, std::string_view text) const;
    // Exact text match on an entry of the given source.
    bool Contains(LogLevel level, std::string_view text, LogSource source) const;
    // The text contains `fragment` (any source).
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;

    void Clear();

private:
    struct Store;
    std::shared_ptr<Store> _store;  // shared with the listener, so a late entry from another thread is safe
    LogListenerToken _token = 0;
};

}  // namespace tako
