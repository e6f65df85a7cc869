#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/CloudServiceBase.h"

namespace tako {

// The desktop cloud backend. The device copy of the variables is "cloud-local.kv" in the persistent
// directory; a cloud folder plays the account's remote store. Each device writes only its own file there,
// "device-<id>.kv" (the id is made once and kept in the device copy), and reads every "device-*.kv" file, so
// a folder that a sync tool shares between machines never sees two writers on one file, and a sync tool's
// conflict copy is read like any other. Every file is replaced atomically; a damaged one is set aside.
//
// Signing in succeeds when the cloud folder can be read: the default folder ("cloud-account" in the
// persistent directory) is created when missing; a folder that was given must exist, since a missing one
// usually means a share that is not there (creating it would split the progress). Answers come one frame
// after they are asked for.
class LocalCloudService final : public CloudServiceBase {
public:
    static constexpr const char* DeviceFileName = "cloud-local.kv";
    static constexpr const char* DefaultCloudDirName = "cloud-account";

    struct Options {
        std::filesystem::path deviceDir;            // empty: Files::PersistentDir()
        std::filesystem::path cloudDir;             // empty: <persistent dir>/cloud-account
        std::function<std::int64_t()> wallClockMs;  // empty: the system clock (tests pass their own)
    };

    LocalCloudService();
    explicit LocalCloudService(Options options);
    ~LocalCloudService() override;

    // Shows the achievements overlay; without one the unlocked ids are written to the platform log.
    void SetAchievementsPresenter(std::function<void(const std::vector<std::string>&)> presenter);

    std::filesystem::path DeviceFile() const;
    std::filesystem::path CloudDir() const;
    // This device's file in the cloud folder.
    std::filesystem::path CloudFile() const;
    // True for the names of the device files of a cloud folder ("device-*.kv").
    static bool IsCloudFileName(const std::string& fileName);

protected:
    bool SignInResult() override;
    std::optional<CloudVariables> ReadRemote() override;
    bool PushRemote(const CloudVariables& local) override;
    CloudVariables ReadDevice() override;
    void WriteDevice(const CloudVariables& local) override;
    void PresentAchievements(const std::vector<std::string>& unlocked) override;
    std::int64_t WallClockMs() const override;

private:
    // The device files of the cloud folder (the default folder is created first); none, with a log line of
    // what is wrong, when the folder is missing or cannot be listed.
    std::optional<std::vector<std::filesystem::path>> ListCloudFolder();
    // One store file: missing gives no values; a damaged one is set aside and gives no values; one that
    // cannot be read, could not be set aside or was written by a newer game gives none and must be left alone.
    std::optional<CloudVariables> ReadStore(const std::filesystem::path& file);
    // Warns of a problem with the cloud folder once, until it changes; "" when the folder is fine again.
    void ReportFolder(const std::string& problem);

    Options _options;
    std::function<void(const std::vector<std::string>&)> _presenter;
    std::set<std::filesystem::path> _cleanedDirs;  // directories whose leftover partial writes were removed
    std::set<std::filesystem::path> _leftAlone;    // files already reported as left alone
    bool _deviceUnreadable = false;                // the device file exists but could not be read: keep it
    std::string _folderProblem;
    bool _writeFailing = false;        // the last write to the cloud folder failed
    bool _deviceWriteFailing = false;  // the last write of the device copy failed
};

}  // namespace tako
