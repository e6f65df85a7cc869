/*
 * Keeps a device copy of the cloud variables and exchanges it with the remote store that a backend
 * supplies. Reads and writes work on the copy at once, while sign-in and loads finish in a later
 * frame through Later. Writes take a stamp from NextStamp and set the dirty flag, and the flush
 * methods put the copy into device storage. The remote store is touched only while cloud saving is
 * on and the user is signed in.
 */
#include "platform/services/CloudServiceBase.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "platform/io/Log.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {

namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

CloudServiceBase::CloudServiceBase() = default;

// Expires the weak references held by queued actions, so none of them runs on a destroyed service.
CloudServiceBase::~CloudServiceBase() { *_alive = false; }

CloudVariables& CloudServiceBase::EnsureLocal() const {
    if (!_local) {
        // Reading the device copy is part of this object's state, not of its observable value.
        auto* self = const_cast<CloudServiceBase*>(this);
        _local = self->ReadDevice();
        // Stamps from earlier runs count as seen, so the next write ranks above the stored values
        // even if the clock has since been set back.
        self->_lastStamp = std::max(self->_lastStamp, _local->MaxStamp());
    }
    return *_local;
}

CloudVariables& CloudServiceBase::LocalForWrite() {
    _dirty = true;
    return EnsureLocal();
}

// The system clock can jump backwards; NextStamp makes up for that.
std::int64_t CloudServiceBase::WallClockMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives strictly rising stamps. With the last stamp at 5000 and the clock at 4000 the result is
// 5001, then 5002, until the clock passes them.
std::int64_t CloudServiceBase::NextStamp() {
    EnsureLocal();
    _lastStamp = std::max(WallClockMs(), _lastStamp + 1);
    return _lastStamp;
}

void CloudServiceBase::Later(std::function<void()> action) {
    std::weak_ptr<bool> alive = _alive;
    ServiceCallbacks::PostAfterFrames(std::max(1, DelayFrames()), [alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

void CloudServiceBase::Initialise(bool cloudSave, bool autoSignIn, bool autoLoad) {
    OnCall("Initialise(" + Flag(cloudSave) + "," + Flag(autoSignIn) + "," + Flag(autoLoad) + ")");
    EnsureLocal();
    _initialised = true;
    _cloudSave = cloudSave;
    _autoLoad = autoLoad;
    if (autoSignIn) {
        Later([this] { CompleteSignIn(nullptr); });
    }
}

void CloudServiceBase::SetAutoLoadInterval(AutoLoadInterval interval) {
    OnCall(interval.IsDisabled() ? std::string("SetAutoLoadInterval(Disabled)")
                                 : "SetAutoLoadInterval(" + std::to_string(interval.seconds) + ")");
    _interval = interval;
    _sinceLoad = 0.0;
}

void CloudServiceBase::SignIn(std::function<void(bool)> callback) {
    OnCall("SignIn");
    Later([this, callback = std::move(callback)] { CompleteSignIn(callback); });
}

// The state is set before the callback, so IsSignedIn already agrees with the answer there. An
// automatic load is a request of its own: with DelayFrames() at 1 it completes one frame after the
// sign-in.
void CloudServiceBase::CompleteSignIn(const std::function<void(bool)>& callback) {
    _signedIn = SignInResult();
    if (callback) callback(_signedIn);
    if (!_signedIn) {
        SignInFailed.Invoke();
    } else if (_autoLoad) {
        StorageLoad();
    }
}

void CloudServiceBase::SignOut() {
    OnCall("SignOut");
    _signedIn = false;
}

// The push happens within this call. Signed out or with cloud saving off, only the device copy is
// written, and only if it changed.
void CloudServiceBase::StorageSave() {
    OnCall("StorageSave");
    const CloudVariables& local = EnsureLocal();
    if (_cloudSave && _signedIn) PushRemote(local);
    FlushIfDirty();
}

void CloudServiceBase::StorageLoad() {
    OnCall("StorageLoad");
    _sinceLoad = 0.0;
    Later([this] { CompleteExchange(false); });
}

void CloudServiceBase::Synchronise() {
    OnCall("Synchronise");
    _sinceLoad = 0.0;
    Later([this] { CompleteExchange(true); });
}

// The sign-in is checked when the answer is due, so a SignOut made in between cancels the
// exchange. CloudLoadComplete fires in every case, with false when nothing was read.
void CloudServiceBase::CompleteExchange(bool push) {
    bool merged = false;
    if (_cloudSave && _signedIn) {
        if (std::optional<CloudVariables> remote = ReadRemote()) {
            CloudVariables& local = EnsureLocal();
            if (local.MergeFrom(*remote)) _dirty = true;
            // Raised past the merged stamps, so a later local write outranks values from a device
            // whose clock runs ahead.
            _lastStamp = std::max(_lastStamp, local.MaxStamp());
            if (push) PushRemote(local);
            FlushIfDirty();
            merged = true;
        }
    }
    CloudLoadComplete.Invoke(merged);
}

void CloudServiceBase::DeleteAll() {
    OnCall("DeleteAll");
    if (_cloudSave && _signedIn) {
        // A stamped clear, so that the values other devices still hold lose against it.
        const std::int64_t stamp = NextStamp();
        LocalForWrite().ClearVariablesAt(stamp);
        PushRemote(*_local);
    } else {
        // With no account in reach only the device copy is cleared, without a stamp.
        LocalForWrite().ClearVariables();
    }
    WriteDeviceNow();
}

void CloudServiceBase::FlushPreferences() {
    OnCall("FlushPreferences");
    WriteDeviceNow();
}

// Writes even an unchanged copy; FlushIfDirty is the variant that skips it.
void CloudServiceBase::WriteDeviceNow() {
    WriteDevice(EnsureLocal());
    _dirty = false;
}

void CloudServiceBase::FlushIfDirty() {
    if (_dirty) WriteDeviceNow();
}

int CloudServiceBase::GetInt(const std::string& key, int defaultValue) {
    OnCall("GetInt(" + key + "," + std::to_string(defaultValue) + ")");
    CloudVariables& local = EnsureLocal();
    // Asking for a missing key also marks the copy as changed, so the next flush writes it.
    if (local.Find(key) == nullptr) _dirty = true;
    return local.GetInt(key, defaultValue);
}

void CloudServiceBase::SetInt(const std::string& key, int value) {
    OnCall("SetInt(" + key + "," + std::to_string(value) + ")");
    // Two writes in the same millisecond still get different stamps, so the later one wins a
    // merge.
    const std::int64_t stamp = NextStamp();
    LocalForWrite().SetInt(key, value, stamp);
}

std::string CloudServiceBase::GetString(const std::string& key, const std::string& defaultValue) {
    OnCall("GetString(" + key + "," + defaultValue + ")");
    CloudVariables& local = EnsureLocal();
    if (local.Find(key) == nullptr) _dirty = true;
    return local.GetString(key, defaultValue);
}

void CloudServiceBase::SetString(const std::string& key, const std::string& value) {
    OnCall("SetString(" + key + "," + value + ")");
    const std::int64_t stamp = NextStamp();
    LocalForWrite().SetString(key, value, stamp);
}

bool CloudServiceBase::IsSignedIn() const {
    OnCall("IsSignedIn");
    return _signedIn;
}

bool CloudServiceBase::IsUnlocked(const std::string& id) const {
    OnCall("IsUnlocked(" + id + ")");
    return EnsureLocal().IsUnlocked(id);
}

void CloudServiceBase::Unlock(const std::string& id) {
    OnCall("Unlock(" + id + ")");
    // A repeated unlock keeps its first stamp and causes no push.
    if (EnsureLocal().IsUnlocked(id)) return;
    const std::int64_t stamp = NextStamp();
    LocalForWrite().Unlock(id, stamp);
    // Unlocks reach the account at once when it can be reached; otherwise with the next save.
    if (_cloudSave && _signedIn) PushRemote(*_local);
}

void CloudServiceBase::ShowAchievements() {
    OnCall("ShowAchievements");
    PresentAchievements(EnsureLocal().Unlocked());
}

// Time counts only while signed in with cloud saving and an interval set. At 30 seconds and steps
// of 0.5 the 60th call loads; StorageLoad resets the count at the request, so waiting for the
// answer starts no second load.
void CloudServiceBase::Advance(double deltaSeconds) {
    if (_interval.IsDisabled() || !_signedIn || !_cloudSave) return;
    _sinceLoad += deltaSeconds;
    if (_sinceLoad >= _interval.seconds) StorageLoad();
}

}  // namespace tako
