#include "platform/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"

namespace fs = std::filesystem;

namespace tako {

namespace {

// Writing, listing and cleaning agree on these two strings. If they change, leftovers under the
// old names show up in List and are no longer cleaned.
constexpr std::string_view PartialPrefix = "~write-";
constexpr std::string_view PartialSuffix = ".partial";

std::string ErrnoText(int error) { return std::strerror(error); }

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path ResolvePersistentDir() {
    const PlatformConfig config = PlatformConfig::Current();
    if (!config.PersistentDir.empty()) return config.PersistentDir;
    if (std::string env = EnvOrEmpty("TAKO_DATA_DIR"); !env.empty()) return env;
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tako";
    if (std::string home = EnvOrEmpty("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "tako";
    const fs::path fallback = fs::current_path() / "tako-data";
    Log::PlatformWarning("HOME is not set: game data is kept in " + fallback.string() +
                         " (set TAKO_DATA_DIR or pass --data-dir to choose the place)");
    return fallback;
}

// Closes a descriptor once, on every path out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;

    int Get() const { return _fd; }
    // Closes now and reports the error close gave (0 on success).
    int Close() {
        const int fd = _fd;
        // Cleared before the close, so the destructor does nothing afterwards, even when close
        // fails. By then the number may already belong to a file another thread opened.
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

std::string RandomToken() {
    static std::atomic<std::uint64_t> counter{0};
    // One engine per thread needs no lock; the shared counter also makes successive calls differ.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // The pid is mixed in on every call: a forked child inherits the engine's state.
    const std::uint64_t value =
        engine() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(::getpid()) << 40);
    static const char* digits = "0123456789abcdef";
    std::string token(16, '0');
    // Takes four bits at a time from the low end, so the digits come out reversed: 0x1A gives "a1"
    // followed by fourteen zeros.
    for (int i = 0; i < 16; ++i) token[i] = digits[(value >> (i * 4)) & 0xF];
    return token;
}

// Creates a new partial file next to `path` and takes its lock. The writer holds the lock until the file has
// been renamed into place, so that a clean-up in another process only ever removes partial files whose writer
// has ended. A clean-up that removed the file between its creation and the lock is noticed (no links left) and
// the file is made again under a new name.
FileDescriptor CreateLockedPartial(const fs::path& path, const fs::path& dir, fs::path& temp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = dir / (std::string(PartialPrefix) + RandomToken() + std::string(PartialSuffix));
        FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file.Get() < 0) {
            if (errno == EEXIST) continue;
            throw IoError(path, "cannot create temporary file " + temp.filename().string() + ": " + ErrnoText(errno));
        }
        int locked;
        do locked = ::flock(file.Get(), LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // Where the file system has no locks, a clean-up cannot lock the file either and leaves it alone.
        if (locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP)) locked = 0;
        struct stat info {};
        if (locked != 0 || ::fstat(file.Get(), &info) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            throw IoError(path, "cannot lock temporary file " + temp.filename().string() + ": " + ErrnoText(error));
        }
        if (info.st_nlink > 0) return file;
    }
    throw IoError(path, "cannot create a unique temporary file");
}

// Makes the previous copy a copy of `path` as it stands now (a hard link, or a copy where the file system has none).
// Without a current file the previous copy of an earlier file is dropped: it belongs to no generation of
// what is written now. Failures are reported and leave the write itself to go on.
void KeepPreviousCopy(const fs::path& path) {
    const fs::path previous = Files::PreviousCopyPath(path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT && ::unlink(previous.c_str()) != 0 && errno != ENOENT)
            Log::PlatformWarning("cannot remove the stale previous copy " + previous.string() + ": " + ErrnoText(errno));
        return;
    }
    if (!S_ISREG(info.st_mode)) return;  // not a file to keep: the replace itself will say what is wrong
    if (::unlink(previous.c_str()) != 0 && errno != ENOENT) {
        Log::PlatformWarning("cannot replace the previous copy " + previous.string() + ": " + ErrnoText(errno));
        return;
    }
    if (::link(path.c_str(), previous.c_str()) == 0) return;
    const int linkError = errno;
    try {
        Files::WriteAllBytes(previous, Files::ReadAllBytes(path, static_cast<std::size_t>(info.st_size)));
    } catch (const IoError& e) {
        Log::PlatformWarning("cannot keep the previous copy of " + path.string() + " (link: " + ErrnoText(linkError) +
                             "; copy: " + e.Cause() + ")");
    }
}

void WriteAtomically(const fs::path& path, const void* data, std::size_t size, Files::PreviousCopy previous) {
    if (path.filename().empty()) throw IoError(path, "not a file path");
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::path temp;
    FileDescriptor file = CreateLockedPartial(path, dir, temp);
    // A second descriptor of the same open file keeps the lock held after the checked close below.
    FileDescriptor lock(::dup(file.Get()));
    auto fail = [&](const std::string& cause) {
        if (file.Get() >= 0) file.Close();
        ::unlink(temp.c_str());
        throw IoError(path, cause);
    };
    if (lock.Get() < 0) fail("cannot hold the lock of the temporary file: " + ErrnoText(errno));

    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(file.Get(), bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write failed: " + ErrnoText(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) fail("fsync failed: " + ErrnoText(errno));
    if (const int error = file.Close(); error != 0) fail("close failed: " + ErrnoText(error));
    if (previous == Files::PreviousCopy::Keep) KeepPreviousCopy(path);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("rename failed: " + ErrnoText(errno));

    // The new content is in place; make the rename itself durable. Some file systems refuse fsync on a
    // directory (EINVAL); a real failure is reported but the write stands.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        FileDescriptor dirFile(dirFd);
        if (::fsync(dirFile.Get()) != 0 && errno != EINVAL && errno != EROFS)
            Log::PlatformWarning("fsync of directory " + dir.string() + " failed: " + ErrnoText(errno));
    }
}

std::string ReadWhole(const fs::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError(path, "cannot open: " + ErrnoText(errno));
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw IoError(path, "cannot stat: " + ErrnoText(errno));
    // Opening a directory read-only succeeds, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) throw IoError(path, "is a directory");
    // Refuses early, before any memory is reserved. A file of exactly maxBytes is accepted.
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes)
        throw IoError(path, "file too large (" + std::to_string(info.st_size) + " bytes, limit " +
                                std::to_string(maxBytes) + ")");
    std::string content;
    content.reserve(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError(path, "read failed: " + ErrnoText(errno));
        }
        if (n == 0) break;
        // Checked again on the bytes really read, since the file may grow after fstat or report a
        // size of 0 while having content. The test comes before the append, so content never
        // exceeds maxBytes.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes)
            throw IoError(path, "file too large (limit " + std::to_string(maxBytes) + " bytes)");
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

void DropBom(std::string& text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
}

// Eight digits, a hyphen and six digits, so that names sort by time. Two calls within one second
// give the same text; RenameAside then adds a number.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// The search resumes behind the inserted text, so a replacement containing the searched text is
// not replaced again. The searched text must not be empty, as it would match at every position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

namespace {

// The inputs the persistent directory was last resolved from, so that repeated calls cost no allocation
// beyond the returned path and no system call.
struct PersistentDirCache {
    std::mutex mutex;
    std::uint64_t generation = 0;
    std::string data, xdg, home;
    fs::path dir;
    std::set<fs::path> prepared;  // directories already created and cleaned
};

// Unset and empty count as equal, just as EnvOrEmpty stores them.
bool SameEnv(const char* name, const std::string& cached) {
    const char* value = std::getenv(name);
    return value ? cached == value : cached.empty();
}

}  // namespace

fs::path Files::PersistentDir() {
    static PersistentDirCache cache;
    std::lock_guard lock(cache.mutex);
    // Read before resolving: if the number moves on meanwhile, the older one is stored and the
    // next call resolves again.
    const std::uint64_t generation = PlatformConfig::Generation();
    if (cache.generation == generation && SameEnv("TAKO_DATA_DIR", cache.data) &&
        SameEnv("XDG_DATA_HOME", cache.xdg) && SameEnv("HOME", cache.home))
        return cache.dir;

    const fs::path dir = ResolvePersistentDir();
    // Cleaning goes by name alone and could delete the temporary file of a write in progress, so a
    // directory is cleaned on first use and again only if it has disappeared.
    if (!cache.prepared.count(dir) || !fs::is_directory(dir)) {
        std::error_code error;
        fs::create_directories(dir, error);
        if (error || !fs::is_directory(dir))
            throw IoError(dir, "cannot create the data directory: " + (error ? error.message() : "not a directory"));
        if (const int removed = CleanLeftovers(dir); removed > 0)
            Log::PlatformInfo("removed " + std::to_string(removed) + " unfinished write(s) in " + dir.string());
        cache.prepared.insert(dir);
    }
    // Stored only after the directory is ready; after an exception above, the next call tries
    // again.
    cache.generation = generation;
    cache.data = EnvOrEmpty("TAKO_DATA_DIR");
    cache.xdg = EnvOrEmpty("XDG_DATA_HOME");
    cache.home = EnvOrEmpty("HOME");
    cache.dir = dir;
    return dir;
}

// The middle part is not checked. Names from WriteAtomically have 7 + 16 + 8 = 31 characters, but
// 15 are enough to match.
bool Files::IsPartialWriteName(std::string_view name) {
    return name.size() >= PartialPrefix.size() + PartialSuffix.size() && name.starts_with(PartialPrefix) &&
           name.ends_with(PartialSuffix);
}

std::vector<fs::path> Files::List(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) {
        // A missing directory counts as empty; other errors are thrown.
        if (error == std::errc::no_such_file_or_directory) return files;
        throw IoError(dir, "cannot list: " + error.message());
    }
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        if (IsPartialWriteName(entry.path().filename().string())) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();  // std::string compares as unsigned bytes
    });
    return files;
}

bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void Files::Delete(const fs::path& path) {
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw IoError(path, "cannot delete: " + ErrnoText(errno));
}

std::string Files::ReadAllText(const fs::path& path, std::size_t maxBytes) {
    std::string text = ReadWhole(path, maxBytes);
    DropBom(text);
    return text;
}

std::vector<std::uint8_t> Files::ReadAllBytes(const fs::path& path, std::size_t maxBytes) {
    const std::string content = ReadWhole(path, maxBytes);
    return std::vector<std::uint8_t>(content.begin(), content.end());
}

// Ends a line at LF, CR or CR LF. The text a, CR, LF, b, LF gives "a" and "b": a final line break
// adds no empty line, while two LFs in a row do give one between them. Empty text gives no lines.
std::vector<std::string> Files::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> Files::ReadLines(const fs::path& path, std::size_t maxBytes) {
    return SplitLines(ReadAllText(path, maxBytes));
}

void Files::WriteAllText(const fs::path& path, std::string_view text, PreviousCopy previous) {
    WriteAtomically(path, text.data(), text.size(), previous);
}

void Files::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes, PreviousCopy previous) {
    WriteAtomically(path, bytes.data(), bytes.size(), previous);
}

fs::path Files::PreviousCopyPath(const fs::path& path) {
    return path.parent_path() / AsideName(path.filename().string(), "previous", "");
}

int Files::CleanLeftovers(const fs::path& dir) {
    int removed = 0;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) return 0;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || !IsPartialWriteName(entry.path().filename().string())) continue;
        // A lock that cannot be had belongs to a writer still at work (see CreateLockedPartial).
        FileDescriptor file(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (file.Get() < 0) continue;  // gone already: renamed into place or removed by another clean-up
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
        else if (errno != ENOENT)
            Log::PlatformWarning("cannot remove unfinished write " + entry.path().string() + ": " +
                                 ErrnoText(errno));
    }
    return removed;
}

// The result contains neither ".json" nor ".bin" anywhere, so a search for those extensions passes
// it over. File "save.json" with tag "bad" and no timestamp becomes "save~json.bad"; tag "json"
// gives "save~json~json".
std::string Files::AsideName(std::string_view fileName, std::string_view tag, std::string_view timestamp) {
    std::string name(fileName);
    name += '.';
    name += tag;
    if (!timestamp.empty()) {
        name += '-';
        name += timestamp;
    }
    // Repeat until stable: a replacement can never create a new match, but the tag may bring its own.
    while (name.find(".json") != std::string::npos || name.find(".bin") != std::string::npos) {
        ReplaceAll(name, ".json", "~json");
        ReplaceAll(name, ".bin", "~bin");
    }
    return name;
}

fs::path Files::RenameAside(const fs::path& path, std::string_view tag) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string base = AsideName(path.filename().string(), tag, UtcStamp());
    fs::path target = dir / base;
    // Tries the plain name, then the endings -2 to -1000, and gives up when all are taken.
    for (int n = 2; ::access(target.c_str(), F_OK) == 0; ++n) {
        if (n > 1000) throw IoError(path, "cannot find a free name to set the file aside");
        target = dir / (base + "-" + std::to_string(n));
    }
    if (::rename(path.c_str(), target.c_str()) != 0)
        throw IoError(path, "cannot rename aside to " + target.filename().string() + ": " + ErrnoText(errno));
    return target;
}

}  // namespace tako
