#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/CloudVariables.h"
#include "platform/services/ICloudService.h"

namespace tako {

// The behaviour both cloud backends share: sign-in and load flows delivered through the service callback
// queue, variables with write stamps, latest-wins merging with the remote store, achievements. A backend
// supplies the remote store, the device storage and the sign-in answer.
//
// Write stamps are milliseconds of the wall clock, raised past every stamp this device has seen (a hybrid
// logical clock): a write always outranks the values it was made over, even when the device that wrote those
// ran its clock ahead. Only two writes made without either device having seen the other's are ordered by the
// devices' clocks alone.
class CloudServiceBase : public ICloudService {
public:
    CloudServiceBase();
    ~CloudServiceBase() override;
    CloudServiceBase(const CloudServiceBase&) = delete;
    CloudServiceBase& operator=(const CloudServiceBase&) = delete;

    void Initialise(bool cloudSave, bool autoSignIn, bool autoLoad) override;
    void SetAutoLoadInterval(AutoLoadInterval interval) override;
    void SignIn(std::function<void(bool)> callback) override;
    void SignOut() override;
    bool IsSignedIn() const override;
    void StorageSave() override;
    void StorageLoad() override;
    void Synchronise() override;
    void DeleteAll() override;
    void FlushPreferences() override;
    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool IsUnlocked(const std::string& id) const override;
    void Unlock(const std::string& id) override;
    void ShowAchievements() override;
    void Advance(double deltaSeconds) override;
    void FlushIfDirty() override;

    bool IsInitialised() const { return _initialised; }
    bool IsCloudSaveEnabled() const { return _cloudSave; }
    AutoLoadInterval LoadInterval() const { return _interval; }
    // The device's copy of the variables.
    const CloudVariables& Local() const { return EnsureLocal(); }

protected:
    // The answer to a sign-in, asked when the sign-in completes.
    virtual bool SignInResult() = 0;
    // Frames between a request and its answer (at least 1).
    virtual int DelayFrames() const { return 1; }
    // The remote store's content; none when it cannot be reached.
    virtual std::optional<CloudVariables> ReadRemote() = 0;
    // Merges the device's variables into the remote store (latest-wins); false when it cannot be reached.
    virtual bool PushRemote(const CloudVariables& local) = 0;
    // The device storage of the variables.
    virtual CloudVariables ReadDevice() = 0;
    virtual void WriteDevice(const CloudVariables& local) = 0;
    // Shows the achievements overlay for these unlocked ids.
    virtual void PresentAchievements(const std::vector<std::string>& unlocked) = 0;
    // Wall-clock milliseconds for write stamps.
    virtual std::int64_t WallClockMs() const;
    // Every public operation reports itself here first ("SetInt(CurrentLevel,3)").
    virtual void OnCall(const std::string& call) const { (void)call; }

    std::int64_t NextStamp();
    // Runs `action` after DelayFrames() drains, unless this service is gone by then.
    void Later(std::function<void()> action);
    CloudVariables& LocalForWrite();
    // The device copy differs from its storage (written at the next clean-up).
    void MarkDeviceChanged() { _dirty = true; }

private:
    void CompleteSignIn(const std::function<void(bool)>& callback);
    void CompleteExchange(bool push);
    void WriteDeviceNow();
    CloudVariables& EnsureLocal() const;

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    mutable std::optional<CloudVariables> _local;  // read from the device on first use
    std::int64_t _lastStamp = 0;
    bool _initialised = false;
    bool _cloudSave = true;
    bool _autoLoad = false;
    bool _signedIn = false;
    bool _dirty = false;
    AutoLoadInterval _interval;
    double _sinceLoad = 0.0;
};

}  // namespace tako
