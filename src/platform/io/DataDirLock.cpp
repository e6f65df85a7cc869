/*
 * Opens or creates the lock file, takes an exclusive flock without waiting, then records the
 * process id in it. A refused caller reads that id for its exception. The open descriptor carries
 * the lock until the destructor closes it.
 */
#include "platform/io/DataDirLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tako {

namespace {

// Parsing stops at the newline, so "4711\n" gives 4711; an empty file, as between the holder's
// lock and its write, gives none.
std::optional<pid_t> ReadHolder(int fd) {
    char text[32];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    if (n <= 0) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text, text + n, pid);
    if (error != std::errc() || end == text || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dir) : _dir(dir) {
    const std::filesystem::path file = dir / std::string(FileName);
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) throw IoError(dir, "cannot open the lock file " + std::string(FileName) + ": " + std::strerror(errno));
    int locked;
    do locked = ::flock(_fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, since reading the holder and closing may change errno.
        const int error = errno;
        const std::optional<pid_t> holder = error == EWOULDBLOCK ? ReadHolder(_fd) : std::nullopt;
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK) throw DataDirInUseError(dir, holder);
        throw IoError(dir, "cannot lock " + std::string(FileName) + ": " + std::strerror(error));
    }
    // Only informative: a failure to write the id leaves the lock held.
    const std::string id = std::to_string(::getpid()) + "\n";
    // Truncated only once locked, so a refused process leaves the holder's id intact.
    if (::ftruncate(_fd, 0) == 0) {
        const ssize_t written = ::pwrite(_fd, id.data(), id.size(), 0);
        (void)written;
    }
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

// The source gives up its descriptor, so only one destructor closes it.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : _dir(std::move(other._dir)), _fd(other._fd) { other._fd = -1; }

}  // namespace tako
