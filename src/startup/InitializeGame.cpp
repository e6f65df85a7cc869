/*
 * Brings the saved records, the cloud copy and the shown language into agreement before play
 * starts. Created subscribes to the cloud events and must run before InitializeCloudData starts
 * the service. After that a finished load, a failed sign-in or a fallback either settles the
 * records and sets IsCloudDataInitialized, or sets IsDisplayCloudOptions to have the player asked.
 * The dialog choices copy one save over the other, or turn cloud saving off, and finish through
 * SettleRecords.
 */
#include "startup/InitializeGame.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/services/AppControl.h"
#include "platform/services/CloudServices.h"
#include "platform/services/System.h"
#include "platform/ui/Text.h"
#include "save/PersistentDataManager.h"
#include "text/LocalisationManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

namespace {

constexpr float CloudTimeoutSeconds = 10.0f;

PersistentDataManager& Store() { return PersistentDataManager::Instance(); }

}  // namespace

void InitializeGame::Fields(FieldList<InitializeGame>& f) {
    f.Add("IsSaveAsJson", &InitializeGame::IsSaveAsJson);
    f.Add("IsSaveAsBinary", &InitializeGame::IsSaveAsBinary);
    f.Add("IsDeleteCloudData", &InitializeGame::IsDeleteCloudData);
    f.Add("autoSignInApple", &InitializeGame::autoSignInApple);
    f.Add("autoSignInAndroid", &InitializeGame::autoSignInAndroid);
    f.Add("cloudSaveEnabled", &InitializeGame::cloudSaveEnabled);
    f.Add("autoCloudLoad", &InitializeGame::autoCloudLoad);
    f.Add("_turnOnICloud", &InitializeGame::_turnOnICloud);
    f.Add("_confirmSyncICloud", &InitializeGame::_confirmSyncICloud);
    f.Add("_confirmSyncLocal", &InitializeGame::_confirmSyncLocal);
}

// ShowTexts looks these codes up in LocalisationManager's Languages(), so a code added here also
// needs its entry there, or the texts fall back to English.
std::string InitializeGame::GetSystemLangugage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "zh-Hans";
        case SystemLanguage::ChineseTraditional: return "zh-Hant";
        case SystemLanguage::Czech: return "cs";
        case SystemLanguage::Danish: return "da";
        case SystemLanguage::Finnish: return "fi";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Greek: return "el";
        case SystemLanguage::Hungarian: return "hu";
        case SystemLanguage::Indonesian: return "id";
        case SystemLanguage::Italian: return "it";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Norwegian: return "nb";
        case SystemLanguage::Polish: return "pl";
        case SystemLanguage::Portuguese: return "pt";
        case SystemLanguage::Romanian: return "ro";
        case SystemLanguage::Russian: return "ru";
        case SystemLanguage::Slovak: return "sk";
        case SystemLanguage::Spanish: return "es";
        case SystemLanguage::Swedish: return "sv";
        case SystemLanguage::Thai: return "th";
        case SystemLanguage::Turkish: return "tr";
        case SystemLanguage::Ukrainian: return "uk";
        case SystemLanguage::Vietnamese: return "vi";
        default: return "en";
    }
}

std::string InitializeGame::GetSystemLangugage() { return GetSystemLangugage(System::Language()); }

// Being static, this has no scene settings to read, so the JSON format and the level index offset
// of 1 are fixed here.
void InitializeGame::LoadLocalRecordsWithoutCloud() {
    PersistentDataManager& store = PersistentDataManager::Instance();
    store.IsSaveAsJSON = true;
    store.Load(true, true, false);
    GameRecords::InitializeLocalRecords(GetSystemLangugage(), 1);
}

void InitializeGame::Created() {
    CreateLevelManager();
    _localisationManager = LocalisationManager::Instance();
    PersistentDataManager& store = Store();
    store.IsSaveAsJSON = IsSaveAsJson;
    store.IsSaveAsBinary = IsSaveAsBinary;
    ICloudService& cloud = CloudServices::Instance();
    cloud.SetAutoLoadInterval(AutoLoadInterval::Disabled());
    // Removing before adding keeps a single subscription if this runs again for the same object; a
    // second one would handle each event twice.
    cloud.SignInFailed.Remove(this, &InitializeGame::onSignInFailedHandler);
    cloud.SignInFailed.Add(this, &InitializeGame::onSignInFailedHandler);
    cloud.CloudLoadComplete.Remove(this, &InitializeGame::onCloudLoadCompleteHandler);
    cloud.CloudLoadComplete.Add(this, &InitializeGame::onCloudLoadCompleteHandler);
    _subscribedCloud = &cloud;
    cloud.FlushPreferences();
    for (const char* key : {"CompletedLevel", "CompletedChapter", "CurrentChapter", "CurrentLevel"}) cloud.GetInt(key);
    for (const char* key : {"Language", "PlayerSteps"}) cloud.GetString(key);
}

void InitializeGame::Start() {
    const PlatformKind platform = System::Platform();
    if (platform == PlatformKind::Android || platform == PlatformKind::IOS) AppControl::SetTargetFrameRate(60);
    const bool apple = platform == PlatformKind::IOS;
    for (const Ref<SceneObject>* panel : {&_turnOnICloud, &_confirmSyncICloud, &_confirmSyncLocal}) {
        SceneObject* root = panel->Get();
        if (root == nullptr) continue;
        // The names choose the texts: "IOS" is tested first, and a name with neither word stays as
        // authored. Every platform other than iOS, desktop included, gets the "Android" texts.
        for (Text* text : root->GetComponentsInChildren<Text>(true)) {
            const std::string& name = text->Owner().Name();
            if (name.find("IOS") != std::string::npos) {
                text->Owner().SetActive(apple);
            } else if (name.find("Android") != std::string::npos) {
                text->Owner().SetActive(!apple);
            }
        }
    }
}

void InitializeGame::Destroyed() {
    // The service outlives the scene; a replaced one took its subscriptions with it.
    if (_subscribedCloud != nullptr && CloudServices::Existing() == _subscribedCloud) {
        _subscribedCloud->SignInFailed.Remove(this, &InitializeGame::onSignInFailedHandler);
        _subscribedCloud->CloudLoadComplete.Remove(this, &InitializeGame::onCloudLoadCompleteHandler);
    }
    _subscribedCloud = nullptr;
}

LocalisationManager* InitializeGame::Localisation() {
    // Looked up again when Created found none or the object has gone since.
    if (_localisationManager.Get() == nullptr) _localisationManager = LocalisationManager::Instance();
    return _localisationManager.Get();
}

void InitializeGame::CreateOrRefreshLocalRecords() const {
    GameRecords::InitializeLocalRecords(GetSystemLangugage(), _initialLevelIndexOffset);
}

// With a table of "en" and "de", asking for "sv" loads English and returns false. If English is
// missing too, no language is loaded and the texts are refreshed in the current one. False also
// stands for a missing LocalisationManager.
bool InitializeGame::ShowTexts(const std::string& language) {
    LocalisationManager* texts = Localisation();
    if (texts == nullptr) return false;
    const auto& languages = texts->Languages();
    const bool known = std::find(languages.begin(), languages.end(), language) != languages.end();
    const bool english = std::find(languages.begin(), languages.end(), LocalisationManager::FALLBACK_LANGUAGE) !=
                         languages.end();
    if (known) {
        texts->LoadLanguage(language);
    } else if (english) {
        texts->LoadLanguage(LocalisationManager::FALLBACK_LANGUAGE);
    }
    texts->UpdateAllText();
    return known;
}

void InitializeGame::LoadSavedLanguage() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    std::string language;
    if (progress != nullptr && progress->StringDictionary.ContainsKey("Language")) {
        language = progress->StringDictionary.Get("Language");
    }
    // Tested apart from ShowTexts, whose false does not tell a missing manager from a missing
    // language; each has its own warning.
    if (Localisation() == nullptr) {
        Log::Warning("No LocalisationManager in the start scene; the texts stay as the scenes give them");
        return;
    }
    if (!ShowTexts(language)) {
        Log::Warning("The saved language \"" + language + "\" has no texts; they are shown in English");
    }
}

void InitializeGame::PreviewLanguage() {
    const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress != nullptr && progress->StringDictionary.ContainsKey("Language")) {
        ShowTexts(progress->StringDictionary.Get("Language"));
    } else {
        // The device's language is only shown here, not written into the record.
        ShowTexts(GetSystemLangugage());
    }
}

void InitializeGame::InitializeCloudData() {
    ICloudService& cloud = CloudServices::Instance();
    bool autoSignIn = true;
    switch (System::Platform()) {
        case PlatformKind::Android: {
            const std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
            // A stored "SignOut" overrides the scene's setting; without the key that setting
            // stands. onSignInFailedHandler stores true, so after a failed sign-in the next start
            // on Android does not sign in by itself.
            if (progress != nullptr && progress->BooleanDictionary.ContainsKey("SignOut")) {
                autoSignInAndroid = !progress->BooleanDictionary.Get("SignOut");
            }
            autoSignIn = autoSignInAndroid;
            break;
        }
        case PlatformKind::IOS: autoSignIn = autoSignInApple; break;
        // Other platforms always ask for automatic sign-in and settle nothing here; the cloud
        // events or a fallback must end the wait.
        default: cloud.Initialise(cloudSaveEnabled, true, autoCloudLoad); return;
    }
    // Settled before the service starts, so a load that completes later finds
    // IsCloudDataInitialized set and leaves the local save as it is.
    if (!autoSignIn) {
        CreateOrRefreshLocalRecords();
        SettleRecords();
    }
    cloud.Initialise(cloudSaveEnabled, autoSignIn, autoCloudLoad);
}

void InitializeGame::ManualCloudLoad() { CloudServices::Instance().StorageLoad(); }

void InitializeGame::onSignInFailedHandler() {
    Store().Load(true, true, true);
    // The order matters: this makes sure there is a record to write "SignOut" into, and
    // SettleRecords afterwards saves that value.
    CreateOrRefreshLocalRecords();
    GameRecords::PersistentGameData()->BooleanDictionary.Set("SignOut", true);
    SettleRecords();
}

void InitializeGame::onCloudLoadCompleteHandler(bool success) {
    (void)success;
    ++completedLoaded;
    // All four tests come before CreateOrRefreshLocalRecords, which may fill in records and make a
    // fresh local save look used.
    const bool cloudNew = IsCloudPersistentDataNew();
    const bool cloudPlayerNew = IsCloudPlayerDataNew();
    const bool localNew = IsLocalPersistentDataNew();
    const bool localPlayerNew = IsLocalPlayerDataNew();
    CreateOrRefreshLocalRecords();
    // The start may already be settled, for example after a failed sign-in or a local start; a
    // late load must not reopen that decision.
    if (IsCloudDataInitialized) return;
    // The cloud holds nothing yet, so it is filled from the local save without asking.
    if (cloudNew && cloudPlayerNew) {
        SaveLocalPlayerDataToLocalCloud();
        SaveLocalPersistentDataToLocalCloud();
        Store().Save();
        IsCloudDataInitialized = true;
    } else if (cloudNew || cloudPlayerNew || !localNew || !localPlayerNew) {
        CheckForSameData();
    } else {
        LoadLocalCloudToLocalPersistentData();
        LoadLocalCloudToLocalPlayerData();
        Store().Save();
        IsCloudDataInitialized = true;
    }
    // Runs while a choice is still open too; the texts then follow the local record until the
    // player decides.
    LoadSavedLanguage();
    if (_subscribedCloud != nullptr && CloudServices::Existing() == _subscribedCloud) {
        // The first load to get this far is the last one handled, so a further ManualCloudLoad
        // does not repeat the reconciliation.
        _subscribedCloud->CloudLoadComplete.Remove(this, &InitializeGame::onCloudLoadCompleteHandler);
    }
}

void InitializeGame::CheckForSameData() {
    // Both parts must match; a difference in either is enough to ask. Asking is just a flag here,
    // and DisplayCloudOptions opens the dialog.
    if (IsLocalPersistentDataSameAsCloudData() && IsLocalPlayerDataSameAsCloudData()) {
        IsCloudDataInitialized = true;
    } else {
        IsDisplayCloudOptions = true;
    }
}

void InitializeGame::DisplayCloudOptions() {
    // The request is cleared first so the polling intro sees it once, and the timer is stopped so
    // that it cannot raise the request again while the dialog is open.
    IsDisplayCloudOptions = false;
    StopTimeout();
    SceneObject* choice = _turnOnICloud.Get();
    if (choice == nullptr) {
        Log::Error("The start scene has no save choice to ask with; the save on this device is played");
        CancelAndUseLocalSave();
        return;
    }
    choice->SetActive(true);
}

// Only the panels are swapped; the records stay untouched, so CancelConfirmSync can still go back.
void InitializeGame::ConfirmSyncICloud() {
    if (SceneObject* confirm = _confirmSyncICloud.Get()) confirm->SetActive(true);
    if (SceneObject* choice = _turnOnICloud.Get()) choice->SetActive(false);
}

void InitializeGame::ConfirmSyncLocal() {
    if (SceneObject* confirm = _confirmSyncLocal.Get()) confirm->SetActive(true);
    if (SceneObject* choice = _turnOnICloud.Get()) choice->SetActive(false);
}

// It is not tracked which confirmation is open, so both are closed before the choice returns.
void InitializeGame::CancelConfirmSync() {
    if (SceneObject* confirm = _confirmSyncICloud.Get()) confirm->SetActive(false);
    if (SceneObject* confirm = _confirmSyncLocal.Get()) confirm->SetActive(false);
    if (SceneObject* choice = _turnOnICloud.Get()) choice->SetActive(true);
}

void InitializeGame::SettleRecords() {
    Store().Save();
    LoadSavedLanguage();
    // Set last, because the intro waits for it: by then the records are saved and the texts
    // switched.
    IsCloudDataInitialized = true;
}

void InitializeGame::HideAllPanels() {
    for (const Ref<SceneObject>* panel : {&_turnOnICloud, &_confirmSyncICloud, &_confirmSyncLocal}) {
        if (SceneObject* object = panel->Get()) object->SetActive(false);
    }
}

void InitializeGame::LoadCloudSave() {
    // Copied before SettleRecords, so that the save and the language shown are those of the cloud
    // record.
    LoadLocalCloudToLocalPersistentData();
    LoadLocalCloudToLocalPlayerData();
    HideAllPanels();
    SettleRecords();
}

void InitializeGame::LoadLocalSave() {
    // The mirror of LoadCloudSave: the copying goes the other way, before the same closing steps.
    SaveLocalPlayerDataToLocalCloud();
    SaveLocalPersistentDataToLocalCloud();
    HideAllPanels();
    SettleRecords();
}

void InitializeGame::CancelAndUseLocalSave() {
    if (SceneObject* choice = _turnOnICloud.Get()) choice->SetActive(false);
    // Must precede SettleRecords, which saves: the differing cloud save is not to be overwritten
    // by a player who declined the choice.
    Store().IsSaveToCloud = false;
    SettleRecords();
}

// Unlike CancelAndUseLocalSave, this leaves IsSaveToCloud as it was.
void InitializeGame::ContinueWithoutCloud() {
    Log::Warning("The cloud save did not answer; starting from the save on this device");
    CreateOrRefreshLocalRecords();
    SettleRecords();
}

void InitializeGame::CloudTimeout() {
    // Stopping the old timer first starts the count afresh and keeps at most one running.
    StopTimeout();
    timeoutRoutine = StartRoutine(timeout());
}

void InitializeGame::StopTimeout() {
    StopRoutine(timeoutRoutine);
    timeoutRoutine = {};
}

Routine InitializeGame::timeout() {
    co_await WaitSeconds{CloudTimeoutSeconds};
    // Works on the copies held at that moment, whether or not a load has completed. Either
    // IsCloudDataInitialized or IsDisplayCloudOptions is set afterwards, so the wait has a way to
    // end.
    CheckForSameData();
    LoadSavedLanguage();
}

}  // namespace tako
