#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/SystemLanguage.h"
#include "startup/LevelManager.h"

namespace tako {

class ICloudService;
class LocalisationManager;

// The start scene's manager: sets up the saved-data store and the cloud service, creates or refreshes the
// saved records, reconciles them with the cloud save (asking the player through three dialog panels when both
// hold progress that differs) and loads the saved language. The intro sequence drives it and waits until
// IsCloudDataInitialized; the dialog buttons call its choices.
class InitializeGame : public LevelManager {
    TAKO_COMPONENT(InitializeGame, LevelManager)

public:
    // Scene settings; the two formats are copied into the store when created.
    bool IsSaveAsJson = false;
    bool IsSaveAsBinary = false;
    bool IsDeleteCloudData = false;  // no effect
    bool autoSignInApple = true;
    bool autoSignInAndroid = false;
    bool cloudSaveEnabled = true;
    bool autoCloudLoad = true;

    // Polled by the intro sequence.
    bool IsCloudDataInitialized = false;
    bool IsDisplayCloudOptions = false;
    // Cloud-load-complete events received.
    int completedLoaded = 0;
    RoutineHandle timeoutRoutine;

    // The code of the saved "Language" for a system language: "zh-Hans", "ja", ...; "en" for every language the
    // game has no texts for. Without an argument: the device's language (or the one the command line names).
    static std::string GetSystemLangugage(SystemLanguage language);
    static std::string GetSystemLangugage();
    // What the start scene leaves for a scene started on its own (a level by name, the demo), without the intro
    // and the cloud save: the saved records of the data directory, read and then created or refreshed.
    static void LoadLocalRecordsWithoutCloud();

    // Store formats, cloud events and variables set up; the base's creation step.
    void Created() override;
    // Phones run at 60 frames a second; each dialog shows the texts of its platform.
    void Start() override;
    void Destroyed() override;

    // Initialises the cloud service. On the phones a player without automatic sign-in (on Android: one who
    // signed out) starts from the local records at once.
    void InitializeCloudData();
    // Asks the cloud for its save again.
    void ManualCloudLoad();
    // Opens the save choice; the wait for the cloud then lasts until the player has chosen.
    void DisplayCloudOptions();
    void ConfirmSyncICloud();
    void ConfirmSyncLocal();
    void CancelConfirmSync();
    // The final choices: the cloud save replaces the local one; the local one replaces the cloud's; or the
    // local one is played with cloud saving off for this run.
    void LoadCloudSave();
    void LoadLocalSave();
    void CancelAndUseLocalSave();
    // After 10 s: the check for equal saves, and the language. Nothing starts it by itself.
    void CloudTimeout();
    void StopTimeout();
    // Equal local and cloud saves end the wait; different ones ask the player.
    void CheckForSameData();
    // The cloud never answered: start from the local records, created or refreshed, in their language.
    void ContinueWithoutCloud();

    // The records as a start leaves them: created with the creation values, or refreshed.
    void CreateOrRefreshLocalRecords() const;
    // Shows every text in the saved "Language"; in English when the text table has no column for it (the saved
    // value stays, so a later table may show it).
    void LoadSavedLanguage();
    // Shows the start scene's own texts before the records are settled: in the language of the local record
    // when there is one, else of the device. Quietly in English when the table lacks that language.
    void PreviewLanguage();

    static void Fields(FieldList<InitializeGame>& f);

private:
    void onSignInFailedHandler();
    void onCloudLoadCompleteHandler(bool success);
    Routine timeout();
    void HideAllPanels();
    // The records are settled: saved, their language shown, and the wait for the cloud over.
    void SettleRecords();
    LocalisationManager* Localisation();
    // Makes `language` current if the table has it, else English; true when `language` itself is shown.
    bool ShowTexts(const std::string& language);

    Ref<SceneObject> _turnOnICloud;
    Ref<SceneObject> _confirmSyncICloud;
    Ref<SceneObject> _confirmSyncLocal;
    Ref<LocalisationManager> _localisationManager;
    ICloudService* _subscribedCloud = nullptr;
};

}  // namespace tako
