/*
 * Maps extension-less resource names to files under one content folder and keeps that index in a
 * single process-wide state guarded by a mutex. ContentRoot, FindFile and Names take the lock and
 * first bring the index up to date with the configured and environment settings. LoadText and
 * ContentPath build on those and take no lock themselves. Scanning a folder touches no shared
 * state, so a scan that throws leaves the stored index as it was.
 */
#include "platform/io/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"

namespace fs = std::filesystem;

namespace tako {

namespace {

// The mutex is not recursive: the helpers ending in Locked expect it to be held and must not call
// FindFile, Names or ContentRoot, which lock it again.
struct ResourceState {
    std::mutex mutex;
    bool ready = false;
    bool explicitRoot = false;  // SetContentRoot was called
    std::string resolvedFrom;   // the configured and environment settings the root was resolved from
    fs::path root;
    std::map<std::string, fs::path, std::less<>> index;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

bool IsHidden(const fs::path& name) {
    const std::string text = name.string();
    return !text.empty() && text[0] == '.';
}

}  // namespace

// From "/opt/game/bin" this tries "/opt/game/bin/content", "/opt/game/content", "/opt/content" and
// "/content". The parent of "/" is "/" itself, which ends the loop; a relative start ends at the
// empty path instead.
std::optional<fs::path> Resources::FindContentFolderFrom(const fs::path& start) {
    fs::path dir = start;
    std::error_code error;
    while (!dir.empty()) {
        const fs::path candidate = dir / "content";
        if (fs::is_regular_file(candidate / "build.json", error)) return candidate;
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return std::nullopt;
}

namespace {

std::string EnvContentDir() {
    const char* env = std::getenv("TAKO_CONTENT_DIR");
    return env ? std::string(env) : std::string();
}

// The separator keeps the two settings apart: "a" from the configuration gives "a\n", while "a"
// from the environment gives "\na", so moving a value from one to the other still counts as a
// change.
std::string RootSettings() { return PlatformConfig::Current().ContentDir + '\n' + EnvContentDir(); }

// A configured or environment folder is taken as it is, without looking for "build.json"; only the
// default search requires that file.
fs::path ResolveRoot() {
    const PlatformConfig config = PlatformConfig::Current();
    if (!config.ContentDir.empty()) return config.ContentDir;
    if (std::string env = EnvContentDir(); !env.empty()) return env;
    if (auto found = Resources::FindDefaultRoot()) return *found;
    throw ResourceError("no content folder: set TAKO_CONTENT_DIR or place \"content/build.json\" next to the program");
}

void IndexLocked(ResourceState& state, const fs::path& root) {
    auto entries = Resources::BuildIndex(root);
    state.index.clear();
    for (auto& [name, file] : entries) state.index.emplace(std::move(name), std::move(file));
    state.root = root;
    state.ready = true;
}

// Without an explicit root, a change of the configured or environment folder is picked up on next use.
void EnsureReadyLocked(ResourceState& state) {
    if (state.explicitRoot) return;
    std::string settings = RootSettings();
    if (state.ready && settings == state.resolvedFrom) return;
    // Cleared before the rebuild, so if resolving or scanning throws, the next use tries again
    // even though the settings are unchanged.
    state.ready = false;
    IndexLocked(state, ResolveRoot());
    state.resolvedFrom = std::move(settings);
}

}  // namespace

std::vector<std::pair<std::string, fs::path>> Resources::BuildIndex(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) throw ResourceError("content folder not found: " + root.string());

    std::map<std::string, std::vector<fs::path>> byName;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) throw ResourceError("cannot read content folder " + root.string() + ": " + error.message());
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) throw ResourceError("cannot read content folder " + root.string() + ": " + error.message());
        const fs::directory_entry& entry = *it;
        if (IsHidden(entry.path().filename())) {
            // Skipping the entry alone would still descend into a hidden folder and index the
            // visible names inside it.
            if (entry.is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(error)) continue;
        fs::path relative = entry.path().lexically_relative(root);
        // Drops only the last extension, so "lang/a.b.json" is named "lang/a.b", and "x.json"
        // beside "x.txt" collides as "x".
        relative.replace_extension();
        byName[relative.generic_string()].push_back(entry.path());
    }

    std::vector<std::pair<std::string, fs::path>> index;
    std::string duplicates;
    for (auto& [name, files] : byName) {
        if (files.size() == 1) {
            index.emplace_back(name, files.front());
            continue;
        }
        // Directory iteration order is unspecified; sorting keeps the error text the same from run
        // to run.
        std::sort(files.begin(), files.end());
        duplicates.append("\n  \"").append(name).append("\":");
        for (const fs::path& file : files) duplicates.append(" ").append(file.lexically_relative(root).generic_string());
    }
    if (!duplicates.empty())
        throw ResourceError("content folder " + root.string() +
                            " has several files for the same resource name:" + duplicates);
    return index;
}

std::optional<fs::path> Resources::FindDefaultRoot() {
    std::error_code error;
    // On Linux this link names the running executable. Where it cannot be read, the search starts
    // from the working directory instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        if (auto found = Resources::FindContentFolderFrom(exe.parent_path())) return found;
    }
    const fs::path cwd = fs::current_path(error);
    if (!error) return Resources::FindContentFolderFrom(cwd);
    return std::nullopt;
}

void Resources::SetContentRoot(const fs::path& root) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.ready = false;
    // Stays false until indexing succeeds. If it throws, the next use falls back to the
    // configured, environment or default folder instead of treating a failed root as explicit.
    state.explicitRoot = false;
    IndexLocked(state, root);
    state.explicitRoot = true;
}

void Resources::Reset() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.ready = false;
    state.explicitRoot = false;
    state.resolvedFrom.clear();
    state.root.clear();
    state.index.clear();
}

fs::path Resources::ContentRoot() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureReadyLocked(state);
    return state.root;
}

std::optional<fs::path> Resources::FindFile(std::string_view pathWithoutExt) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureReadyLocked(state);
    const auto found = state.index.find(pathWithoutExt);
    if (found == state.index.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Resources::LoadText(std::string_view pathWithoutExt) {
    // The lock is released again before the file is read, so slow reads do not block other
    // lookups. A ResourceError from resolving the root passes through to the caller; an unknown
    // name gives nullopt silently, and an unreadable file gives nullopt with a log entry.
    const std::optional<fs::path> file = FindFile(pathWithoutExt);
    if (!file) return std::nullopt;
    try {
        return Files::ReadAllText(*file);
    } catch (const IoError& e) {
        Log::PlatformError(std::string("cannot read resource \"") + std::string(pathWithoutExt) + "\": " + e.what());
        return std::nullopt;
    }
}

fs::path Resources::ContentPath(std::string_view relative) {
    const fs::path rel(relative);
    // Appending an absolute path with operator/ would replace the content root rather than extend
    // it.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw ResourceError("content path must be relative: \"" + std::string(relative) + "\"");
    // Compares whole path components, so "a..b.json" is accepted while "scenes/../x.json" is
    // refused.
    for (const fs::path& part : rel)
        if (part == "..") throw ResourceError("content path leaves the content folder: \"" + std::string(relative) + "\"");
    return ContentRoot() / rel;
}

std::vector<std::string> Resources::Names() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureReadyLocked(state);
    std::vector<std::string> names;
    names.reserve(state.index.size());
    for (const auto& entry : state.index) names.push_back(entry.first);
    return names;
}

}  // namespace tako
