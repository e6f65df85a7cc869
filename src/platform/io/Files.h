#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/IoError.h"

namespace tako {

// File access for the game and the platform. Every failure throws IoError (path and cause).
//
// Writes replace the whole file atomically: the data goes to "~write-<random>.partial" in the target's
// directory, is fsynced, renamed over the target, and the directory is fsynced. A process killed at any
// moment leaves the old or the new file, never a mix; leftover partial files are deleted at start-up. The
// writer holds an advisory lock on its partial file until the rename, so a clean-up never deletes the partial
// file of a write still in progress, in this process or another.
class Files {
public:
    static constexpr std::size_t DefaultMaxReadBytes = 256u << 20;

    // The writable data directory: PlatformConfig::PersistentDir, else $TAKO_DATA_DIR, else
    // $XDG_DATA_HOME/tako, else ~/.local/share/tako, else (no HOME) "tako-data" in the working directory,
    // which is said with a platform warning. Created if missing; leftover partial files in it are removed the
    // first time each directory is set up.
    static std::filesystem::path PersistentDir();

    // Regular files directly in `dir`, sorted by file name byte-wise; partial write files are never listed.
    // A missing directory lists nothing.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dir);

    static bool Exists(const std::filesystem::path& path);
    // Deleting a missing file is not an error.
    static void Delete(const std::filesystem::path& path);

    // UTF-8 text; a leading byte order mark is dropped.
    static std::string ReadAllText(const std::filesystem::path& path, std::size_t maxBytes = DefaultMaxReadBytes);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path,
                                                  std::size_t maxBytes = DefaultMaxReadBytes);
    // Lines ended by LF, CR or CRLF, without their terminators; a last line without terminator is kept.
    static std::vector<std::string> ReadLines(const std::filesystem::path& path,
                                              std::size_t maxBytes = DefaultMaxReadBytes);
    static std::vector<std::string> SplitLines(std::string_view text);

    // What a replace does with the file it replaces. Keep: the file as it was becomes PreviousCopyPath(path)
    // (replacing an older copy) just before the new content takes its place; without a file to replace, an
    // old previous copy is removed. Failing to keep the copy is a platform warning, not a failed write.
    enum class PreviousCopy { Drop, Keep };

    // Atomic whole-file replace (see above). Text is written as given (UTF-8, no BOM added).
    static void WriteAllText(const std::filesystem::path& path, std::string_view text,
                             PreviousCopy previous = PreviousCopy::Drop);
    static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              PreviousCopy previous = PreviousCopy::Drop);

    // Where a replace keeps the previous content: the aside name (below) with the tag "previous" and no time,
    // "PlayerData.json" -> "PlayerData~json.previous".
    static std::filesystem::path PreviousCopyPath(const std::filesystem::path& path);

    // Deletes leftover "~write-*.partial" files in `dir` whose writer has ended; returns how many were removed.
    static int CleanLeftovers(const std::filesystem::path& dir);

    // True for the names of the temporary files of an atomic write.
    static bool IsPartialWriteName(std::string_view fileName);

    // Keeps a damaged file out of the way under a new name in the same directory and returns that name.
    // The new name is the old one with ".json" and ".bin" turned into "~json" and "~bin", then "." + tag +
    // "-" + UTC time ("yyyyMMdd-HHmmss"), plus "-2", "-3"... if taken:
    //   "PlayerData.json" -> "PlayerData~json.corrupt-20261223-051500".
    // The result never contains ".json" or ".bin", so stores that pick their files by those substrings skip it.
    static std::filesystem::path RenameAside(const std::filesystem::path& path, std::string_view tag = "corrupt");
    static std::string AsideName(std::string_view fileName, std::string_view tag, std::string_view timestamp);
};

}  // namespace tako
