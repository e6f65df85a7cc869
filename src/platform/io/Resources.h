#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

// A content folder that cannot be used: two files with the same extension-less path, a path that leaves
// the content root, or no content root at all.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read-only game content under one root folder. Resources are named by their path relative to the root,
// with '/' separators and without the file extension ("lang/refText", "Dialog/TUT01"); each name maps to
// exactly one file. Hidden files and folders (names starting with '.') are not indexed.
//
// The root is, in order: SetContentRoot(), PlatformConfig::ContentDir, $TAKO_CONTENT_DIR, or the first
// folder "content" holding "build.json" found in the executable's folder or one of its parents (then the
// working directory and its parents). Without an explicit root, a change of PlatformConfig::ContentDir or
// $TAKO_CONTENT_DIR is picked up on the next use; the index is built once per root.
class Resources {
public:
    // Uses `root` and indexes it now. Throws ResourceError on duplicate names or a missing folder.
    static void SetContentRoot(const std::filesystem::path& root);
    // Forgets the root and the index; the next use resolves the root again.
    static void Reset();

    // The content root in use (resolved on first use). Throws ResourceError when none can be found.
    static std::filesystem::path ContentRoot();

    static std::optional<std::string> LoadText(std::string_view pathWithoutExt);
    static std::optional<std::filesystem::path> FindFile(std::string_view pathWithoutExt);

    // A file inside the content root by its relative path with extension ("scenes/Level001.json").
    // Throws ResourceError for absolute paths and paths with "..".
    static std::filesystem::path ContentPath(std::string_view relative);

    // Every resource name, sorted.
    static std::vector<std::string> Names();

    // The index of one folder: name -> file. Throws ResourceError listing every duplicate name.
    static std::vector<std::pair<std::string, std::filesystem::path>> BuildIndex(const std::filesystem::path& root);

    // The folder Resources would pick without an explicit root (see above), if any.
    static std::optional<std::filesystem::path> FindDefaultRoot();
    // The first "<dir>/content" holding "build.json", for `dir` and then each of its parents.
    static std::optional<std::filesystem::path> FindContentFolderFrom(const std::filesystem::path& dir);
};

}  // namespace tako
