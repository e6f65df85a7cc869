/*
 * Plays the remote store in memory: tests script its values, and reads and pushes exchange them
 * unless it is set unreachable.
 */
#include "platform/services/FakeCloudService.h"

#include <algorithm>

namespace tako {

// An explicit stamp is stored as given, even one older than the value it replaces.
void FakeCloudService::SetCloudInt(const std::string& key, int value, std::optional<std::int64_t> stamp) {
    _remote.SetInt(key, value, stamp ? *stamp : NextStamp());
}

void FakeCloudService::SetCloudString(const std::string& key, const std::string& value,
                                      std::optional<std::int64_t> stamp) {
    _remote.SetString(key, value, stamp ? *stamp : NextStamp());
}

void FakeCloudService::UnlockInCloud(const std::string& id) { _remote.Unlock(id, NextStamp()); }

int FakeCloudService::CallCount(const std::string& call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

std::optional<CloudVariables> FakeCloudService::ReadRemote() {
    if (!_remoteReachable) return std::nullopt;
    return _remote;
}

// A merge that changes nothing still succeeds but is not counted as a write.
bool FakeCloudService::PushRemote(const CloudVariables& local) {
    if (!_remoteReachable) return false;
    if (_remote.MergeFrom(local)) ++_remoteWrites;
    return true;
}

}  // namespace tako
