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
// directory; an account directory (by default "cloud-account" in the persistent directory) plays the remote
// store, with its values in "cloud-remote.kv". Both files are replaced atomically. Sign-in always succeeds;
// answers come one frame after they are asked for.
class LocalCloudService final : public CloudServiceBase {
public:
    static constexpr const char* DeviceFileName = "cloud-local.kv";
    static constexpr const char* RemoteFileName = "cloud-remote.kv";
    static constexpr const char* DefaultAccountDirName = "cloud-account";

    struct Options {
        std::filesystem::path deviceDir;   // empty: Files::PersistentDir()
        std::filesystem::path accountDir;  // empty: <persistent dir>/cloud-account
        std::function<std::int64_t()> wallClockMs;  // empty: the system clock (tests pass their own)
    };

    LocalCloudService();
    explicit LocalCloudService(Options options);
    ~LocalCloudService() override;

    // Shows the achievements overlay; without one the unlocked ids are written to the platform log.
    void SetAchievementsPresenter(std::function<void(const std::vector<std::string>&)> presenter);

    std::filesystem::path DeviceFile() const;
    std::filesystem::path RemoteFile() const;

protected:
    bool SignInResult() override { return true; }
    std::optional<CloudVariables> ReadRemote() override;
    bool WriteRemote(const CloudVariables& remote) override;
    CloudVariables ReadDevice() override;
    void WriteDevice(const CloudVariables& local) override;
    void PresentAchievements(const std::vector<std::string>& unlocked) override;
    std::int64_t WallClockMs() const override;

private:
    // Reads one store file: missing gives an empty store; a damaged one is moved aside (kept for inspection)
    // and gives an empty store; an unreadable one gives none. A device file that could not be read is never
    // overwritten during the run.
    std::optional<CloudVariables> ReadStore(const std::filesystem::path& file);
    bool WriteStore(const std::filesystem::path& file, const CloudVariables& variables);

    Options _options;
    std::function<void(const std::vector<std::string>&)> _presenter;
    std::set<std::filesystem::path> _cleanedDirs;  // directories whose leftover partial writes were removed
    bool _deviceUnreadable = false;                 // the device file exists but could not be read: keep it

};

}  // namespace tako
