#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

#include "platform/io/IoError.h"

namespace tako {

// Another process holds the lock of the data directory.
class DataDirInUseError : public IoError {
public:
    DataDirInUseError(std::filesystem::path dir, std::optional<pid_t> holder)
        : IoError(std::move(dir), "in use by another process" +
                                      (holder ? " (process " + std::to_string(*holder) + ")" : std::string())),
          _holder(holder) {}

    // The holder's process id as it wrote it into the lock file; none when it could not be read.
    std::optional<pid_t> Holder() const { return _holder; }

private:
    std::optional<pid_t> _holder;
};

// One running game per data directory: an advisory lock (flock) on the file "tako.lock" in it, held while the
// object lives. The system releases it when the process ends, however it ends, so a crashed game never blocks
// the next start. The holder writes its process id into the file for the message of the one refused. The file
// itself stays: deleting a lock file while another process opens it would let two processes lock two files.
class DataDirLock {
public:
    static constexpr std::string_view FileName = "tako.lock";

    // Takes the lock of `dir` (an existing directory). Throws DataDirInUseError when another process (or another
    // DataDirLock of this one) holds it, IoError when the lock file cannot be opened or locked.
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    DataDirLock& operator=(DataDirLock&&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
    int _fd = -1;
};

}  // namespace tako
