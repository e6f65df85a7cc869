#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace tako {

// How often the cloud service reloads by itself while signed in.
struct AutoLoadInterval {
    double seconds = 0.0;  // 0 or less: never

    static constexpr AutoLoadInterval Disabled() { return {}; }
    static constexpr AutoLoadInterval Every(double intervalSeconds) { return {intervalSeconds}; }
    constexpr bool IsDisabled() const { return !(seconds > 0.0); }
};

// Cloud save and achievements for the player's account. Every event and callback is delivered on the main
// thread through the service callback queue, never from inside the call that caused it. Main thread only.
//
// Variables live on the device and are exchanged with the account's remote store by StorageSave (push),
// StorageLoad (pull) and Synchronise (both); on every exchange the latest write of each variable wins.
class ICloudService {
public:
    virtual ~ICloudService() = default;

    // cloudSave: exchange variables with the remote store at all. autoSignIn: sign in now. autoLoad: load from
    // the remote store after every successful sign-in.
    virtual void Initialise(bool cloudSave, bool autoSignIn, bool autoLoad) = 0;
    virtual void SetAutoLoadInterval(AutoLoadInterval interval) = 0;

    // Raised when a sign-in fails (after the sign-in's own callback).
    Event<> SignInFailed;
    // Raised when a load or synchronisation finishes: true when the remote values were merged in.
    Event<bool> CloudLoadComplete;

    virtual void SignIn(std::function<void(bool)> callback) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;

    // Pushes the device's variables to the remote store (merged latest-wins) and keeps them on the device.
    virtual void StorageSave() = 0;
    // Pulls the remote variables into the device's (merged latest-wins); CloudLoadComplete follows.
    virtual void StorageLoad() = 0;
    // Load then save in one exchange; CloudLoadComplete follows.
    virtual void Synchronise() = 0;
    // Removes every variable on the device and, when signed in with cloud saving on, in the remote store.
    virtual void DeleteAll() = 0;
    // Writes the device's copy of the variables to its storage now.
    virtual void FlushPreferences() = 0;

    // A read of a missing variable creates it with the default; the latest write wins.
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool IsUnlocked(const std::string& id) const = 0;
    virtual void Unlock(const std::string& id) = 0;
    virtual void ShowAchievements() = 0;

    // Called once per frame by the platform (drives the automatic load interval) and at its clean-up phase
    // (writes the device copy when it changed). Backends without timed work keep the defaults.
    virtual void Advance(double deltaSeconds) { (void)deltaSeconds; }
    virtual void FlushIfDirty() {}
};

}  // namespace tako
