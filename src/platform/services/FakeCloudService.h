#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/CloudServiceBase.h"

namespace tako {

// A scriptable cloud backend for tests: the sign-in answer, whether loads reach the remote store, the delay
// in frames and the remote values are set by the test; every call is recorded ("SignIn", "SetInt(k,3)").
// Nothing is written to disk.
class FakeCloudService final : public CloudServiceBase {
public:
    void SetSignInResult(bool succeeds) { _signInResult = succeeds; }
    // False: the remote store cannot be reached (loads complete with false, saves keep values on the device).
    void SetRemoteReachable(bool reachable) { _remoteReachable = reachable; }
    void SetDelayFrames(int frames) { _delayFrames = frames < 1 ? 1 : frames; }

    // Remote values as another device would have written them; without a stamp the write is newer than
    // anything written so far.
    void SetCloudInt(const std::string& key, int value, std::optional<std::int64_t> stamp = std::nullopt);
    void SetCloudString(const std::string& key, const std::string& value,
                        std::optional<std::int64_t> stamp = std::nullopt);
    void UnlockInCloud(const std::string& id);
    const CloudVariables& Remote() const { return _remote; }

    const std::vector<std::string>& Calls() const { return _calls; }
    // The recorded calls with this exact text.
    int CallCount(const std::string& call) const;
    void ClearCalls() { _calls.clear(); }
    int AchievementsShown() const { return _achievementsShown; }
    // Pushes that changed the remote store.
    int RemoteWrites() const { return _remoteWrites; }

    // Newer than every stamp so far (for scripting remote values relative to local ones).
    std::int64_t Stamp() { return NextStamp(); }

protected:
    bool SignInResult() override { return _signInResult; }
    int DelayFrames() const override { return _delayFrames; }
    std::optional<CloudVariables> ReadRemote() override;
    bool PushRemote(const CloudVariables& local) override;
    CloudVariables ReadDevice() override { return {}; }
    void WriteDevice(const CloudVariables&) override {}
    void PresentAchievements(const std::vector<std::string>&) override { ++_achievementsShown; }
    // Stamps are a plain counter, so runs repeat exactly.
    std::int64_t WallClockMs() const override { return 0; }
    void OnCall(const std::string& call) const override { _calls.push_back(call); }

private:
    bool _signInResult = true;
    bool _remoteReachable = true;
    int _delayFrames = 1;
    CloudVariables _remote;
    mutable std::vector<std::string> _calls;
    int _achievementsShown = 0;
    int _remoteWrites = 0;
};

}  // namespace tako
