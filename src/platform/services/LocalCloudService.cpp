#include "platform/services/LocalCloudService.h"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace tako {

LocalCloudService::LocalCloudService() : LocalCloudService(Options{}) {}

LocalCloudService::LocalCloudService(Options options) : _options(std::move(options)) {}

// An exception leaving a destructor would end the process, so a failed flush is only logged.
// Flushing here, while this object is still whole, lets the base reach the overrides of this
// class.
LocalCloudService::~LocalCloudService() {
    try {
        FlushIfDirty();
    } catch (const std::exception& error) {
        Log::PlatformError(std::string("Cloud values not written at shutdown: ") + error.what());
    }
}

void LocalCloudService::SetAchievementsPresenter(std::function<void(const std::vector<std::string>&)> presenter) {
    _presenter = std::move(presenter);
}

std::filesystem::path LocalCloudService::DeviceFile() const {
    const std::filesystem::path dir = _options.deviceDir.empty() ? Files::PersistentDir() : _options.deviceDir;
    return dir / DeviceFileName;
}

std::filesystem::path LocalCloudService::RemoteFile() const {
    const std::filesystem::path dir =
        _options.accountDir.empty() ? Files::PersistentDir() / DefaultAccountDirName : _options.accountDir;
    return dir / RemoteFileName;
}

std::optional<CloudVariables> LocalCloudService::ReadStore(const std::filesystem::path& file) {
    try {
        // insert().second is true only the first time a directory is seen, so its leftovers are
        // cleaned once per run, before the first read there.
        if (_cleanedDirs.insert(file.parent_path()).second) Files::CleanLeftovers(file.parent_path());
        if (!Files::Exists(file)) return CloudVariables();
        const std::string text = Files::ReadAllText(file, 16u << 20);
        CloudVariables::ParseResult parsed = CloudVariables::Parse(text);
        if (!parsed.validHeader) {
            // Renaming frees the original path, so the next write creates a new file and the
            // damaged one survives.
            const std::filesystem::path aside = Files::RenameAside(file);
            Log::PlatformWarning("Cloud store " + file.string() + " is damaged; moved aside as " +
                                 aside.filename().string());
            return CloudVariables();
        }
        if (parsed.badLines > 0) {
            Log::PlatformWarning("Cloud store " + file.string() + ": skipped " + std::to_string(parsed.badLines) +
                                 " damaged entries");
        }
        // The explicit move is needed: a member of a local variable is not moved implicitly on
        // return and would be copied.
        return std::move(parsed.variables);
    } catch (const IoError& error) {
        Log::PlatformError(std::string("Cloud store not readable: ") + error.what());
        // None differs from an empty store: it tells the caller that values may exist but were not
        // seen.
        return std::nullopt;
    }
}

bool LocalCloudService::WriteStore(const std::filesystem::path& file, const CloudVariables& variables) {
    try {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        Files::WriteAllText(file, variables.Serialise());
        return true;
    } catch (const IoError& error) {
        Log::PlatformError(std::string("Cloud store not written: ") + error.what());
        return false;
    }
}

std::optional<CloudVariables> LocalCloudService::ReadRemote() { return ReadStore(RemoteFile()); }

bool LocalCloudService::WriteRemote(const CloudVariables& remote) { return WriteStore(RemoteFile(), remote); }

CloudVariables LocalCloudService::ReadDevice() {
    std::optional<CloudVariables> device = ReadStore(DeviceFile());
    // Set again on each read, so a later successful read allows device writes again.
    _deviceUnreadable = !device;
    return device ? std::move(*device) : CloudVariables();
}

void LocalCloudService::WriteDevice(const CloudVariables& local) {
    if (_deviceUnreadable) return;  // reported when the read failed; the values live in memory for this run
    WriteStore(DeviceFile(), local);
}

std::int64_t LocalCloudService::WallClockMs() const {
    return _options.wallClockMs ? _options.wallClockMs() : CloudServiceBase::WallClockMs();
}

void LocalCloudService::PresentAchievements(const std::vector<std::string>& unlocked) {
    if (_presenter) {
        _presenter(unlocked);
        return;
    }
    // Two ids "a" and "b" give "Achievements unlocked (2): a, b"; an empty list ends after "(0)".
    std::string text = "Achievements unlocked (" + std::to_string(unlocked.size()) + ")";
    for (std::size_t i = 0; i < unlocked.size(); ++i) text += (i == 0 ? ": " : ", ") + unlocked[i];
    Log::PlatformInfo(text);
}

}  // namespace tako
