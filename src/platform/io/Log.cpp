/*
 * Turns log calls into entries and delivers them to the console, an optional file and the
 * registered listeners. Calls pass through Write, which copies what it needs from the shared state
 * under its mutex and then works without the lock, so callbacks may log or change the registration
 * themselves. The spdlog sinks come first, then the listeners on the calling thread. Opening or
 * closing the file swaps a sink and builds a new logger. LogCapture is itself a listener and
 * collects entries in a store with its own mutex.
 */
#include "platform/io/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include <spdlog/common.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace tako {

namespace {

spdlog::level::level_enum SpdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// The shared pointer keeps a callback alive when its listener is removed while a dispatch is
// running.
struct ListenerSlot {
    LogListenerToken token;
    std::shared_ptr<Log::Listener> listener;
};

// The log's single registry. Constructed on first use and intentionally never destroyed, so that entries
// written from static destructors still find it.
//
// Console and file are two sinks of one spdlog logger, each with its level: the console's follows its switch and
// its least level, the file takes everything. Opening or closing the file builds a new logger, so a writer on
// another thread keeps the one it took.
struct LogState {
    std::mutex mutex;
    std::function<int()> frameProvider;
    std::vector<ListenerSlot> listeners;
    // Starts at 1, so 0 can stand for no listener, as in a new LogCapture.
    LogListenerToken nextToken = 1;
    // Atomic, because Write and the console setters use these two without the mutex.
    std::atomic<bool> consoleEnabled{true};
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
    std::shared_ptr<spdlog::sinks::sink> consoleSink;
    std::shared_ptr<spdlog::sinks::sink> fileSink;  // null while no file is open
    std::filesystem::path filePath;
    std::shared_ptr<spdlog::logger> logger;

    LogState() : consoleSink(std::make_shared<spdlog::sinks::stderr_sink_mt>()) {
        consoleSink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
        ApplyConsoleLevel();
        Rebuild();
    }

    // Folds the switch and the least level into one sink level: enabled with Warning gives warn,
    // disabled gives off whatever the least level is. Must run after either value changes.
    void ApplyConsoleLevel() {
        const bool enabled = consoleEnabled.load();
        const auto least = static_cast<LogLevel>(consoleLevel.load());
        consoleSink->set_level(enabled ? SpdLevel(least) : spdlog::level::off);
    }

    // A logger over the sinks in use. Callers hold the mutex (the constructor excepted).
    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks{consoleSink};
        if (fileSink) sinks.push_back(fileSink);
        logger = std::make_shared<spdlog::logger>("tako", sinks.begin(), sinks.end());
        // Lets every level through to the sinks, whose own levels decide; a higher level here
        // would also keep entries out of the file.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

// Guards against a listener that logs from inside its own callback forever.
thread_local int t_dispatchDepth = 0;
// With a listener that logs whenever it is called, the first entry goes out at depth 0 and three
// nested ones at depths 1 to 3; the fifth is dropped at depth 4.
constexpr int MaxDispatchDepth = 4;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[I] ";
        case LogLevel::Warning: return "[W] ";
        case LogLevel::Error: return "[E] ";
    }
    // Reached by a value outside the enum; SpdLevel sends such an entry out as info.
    return "[?] ";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, LogSource::Game, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, LogSource::Game, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, LogSource::Game, text); }
void Log::PlatformInfo(std::string_view text) { Write(LogLevel::Info, LogSource::Platform, text); }
void Log::PlatformWarning(std::string_view text) { Write(LogLevel::Warning, LogSource::Platform, text); }
void Log::PlatformError(std::string_view text) { Write(LogLevel::Error, LogSource::Platform, text); }

std::string Log::ConsoleLine(const LogEntry& entry) {
    std::string line = Prefix(entry.level);
    line.append(entry.text);
    return line;
}

void Log::Write(LogLevel level, LogSource source, std::string_view text) {
    LogState& state = State();
    // Dropped silently, since a message about it would come back here.
    if (t_dispatchDepth >= MaxDispatchDepth) return;

    LogEntry entry{level, std::string(text), source, 0};
    std::vector<std::shared_ptr<Listener>> listeners;
    std::function<int()> provider;
    std::shared_ptr<spdlog::logger> logger;
    bool file = false;
    {
        // Callbacks run after this lock is released: one that logs or adds or removes a listener
        // takes the same mutex, which would deadlock if it were still held. A listener removed
        // after the copy may therefore still receive this entry.
        std::lock_guard lock(state.mutex);
        provider = state.frameProvider;
        logger = state.logger;
        file = state.fileSink != nullptr;
        listeners.reserve(state.listeners.size());
        for (const ListenerSlot& slot : state.listeners) listeners.push_back(slot.listener);
    }
    // Raised before the provider runs, so a frame provider that logs is bounded too.
    ++t_dispatchDepth;
    if (provider) {
        try {
            entry.frame = provider();
        } catch (...) {
            entry.frame = 0;
        }
    }
    // Relies on the enum order: with a least level of Warning (1), an Info entry (0) is not meant
    // for the console.
    const bool console = state.consoleEnabled.load(std::memory_order_relaxed) &&
                         static_cast<int>(level) >= state.consoleLevel.load(std::memory_order_relaxed);
    // With a file open the logger is called even for entries the console does not want; the
    // console sink then filters them by its own level.
    if (console || file) {
        try {
            // The text is an argument and not the format string, so braces in a message are
            // printed as they are.
            logger->log(SpdLevel(level), "{}", ConsoleLine(entry));
        } catch (...) {
            // Console and file are best effort; a failing stream must not take the caller down.
        }
    }
    for (const auto& listener : listeners) {
        try {
            (*listener)(entry);
        } catch (const std::exception& e) {
            // Goes straight to stderr, because logging it would call the same listener again.
            std::fprintf(stderr, "[E] log listener threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "[E] log listener threw\n");
        }
    }
    --t_dispatchDepth;
}

void Log::SetFrameProvider(std::function<int()> provider) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.frameProvider = std::move(provider);
}

LogListenerToken Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const LogListenerToken token = state.nextToken++;
    state.listeners.push_back({token, std::make_shared<Listener>(std::move(listener))});
    return token;
}

void Log::RemoveListener(LogListenerToken token) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [token](const ListenerSlot& slot) { return slot.token == token; });
}

bool Log::OpenFile(const std::filesystem::path& path, std::size_t maxBytes, std::size_t keptFiles) {
    std::shared_ptr<spdlog::sinks::sink> sink;
    // Opened before the mutex is taken, because PlatformError goes through Write, which locks it.
    // On failure the previous file and logger stay in use.
    try {
        sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), maxBytes, keptFiles);
        sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%d %H:%M:%S.%e %v"));
    } catch (const std::exception& e) {
        PlatformError("the log file " + path.string() + " cannot be opened: " + e.what());
        return false;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // A writer that took the old logger still holds the old sink, so that file closes when its
    // last holder lets go.
    if (state.fileSink) state.fileSink->flush();
    state.fileSink = std::move(sink);
    state.filePath = path;
    state.Rebuild();
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.fileSink) return;
    state.fileSink->flush();
    state.fileSink = nullptr;
    state.filePath.clear();
    state.Rebuild();
}

std::filesystem::path Log::FilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.filePath;
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    // Stored first, as ApplyConsoleLevel reads the value back.
    state.consoleEnabled.store(enabled);
    state.ApplyConsoleLevel();
}

void Log::SetConsoleLevel(LogLevel least) {
    LogState& state = State();
    state.consoleLevel.store(static_cast<int>(least));
    state.ApplyConsoleLevel();
}

struct LogCapture::Store {
    std::mutex mutex;
    std::vector<LogEntry> entries;

    // Returns copies, which stay valid while other threads add entries. The predicate runs under
    // the mutex and must not log, as the capture's listener would lock it again.
    template <class Pred>
    std::vector<LogEntry> Select(Pred pred) {
        std::lock_guard lock(mutex);
        std::vector<LogEntry> result;
        for (const LogEntry& e : entries)
            if (pred(e)) result.push_back(e);
        return result;
    }

    // Locks as Select does, but copies nothing and stops at the first match.
    template <class Pred>
    bool Any(Pred pred) {
        std::lock_guard lock(mutex);
        return std::any_of(entries.begin(), entries.end(), pred);
    }
};

LogCapture::LogCapture() : _store(std::make_shared<Store>()) {
    // Captures the store and not `this`: a Write that copied the listener before its removal can
    // still call it after the capture is gone.
    _token = Log::AddListener([store = _store](const LogEntry& entry) {
        std::lock_guard lock(store->mutex);
        store->entries.push_back(entry);
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(_token); }

std::vector<LogEntry> LogCapture::Entries() const {
    return _store->Select([](const LogEntry&) { return true; });
}

std::vector<LogEntry> LogCapture::GameEntries() const {
    return _store->Select([](const LogEntry& e) { return e.source == LogSource::Game; });
}

std::vector<LogEntry> LogCapture::PlatformEntries() const {
    return _store->Select([](const LogEntry& e) { return e.source == LogSource::Platform; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return _store->Any([&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text, LogSource source) const {
    return _store->Any(
        [&](const LogEntry& e) { return e.level == level && e.source == source && e.text == text; });
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    return _store->Any(
        [&](const LogEntry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(_store->Select([&](const LogEntry& e) { return e.level == level; }).size());
}

// The listener stays registered, so later entries are recorded again.
void LogCapture::Clear() {
    std::lock_guard lock(_store->mutex);
    _store->entries.clear();
}

}  // namespace tako
