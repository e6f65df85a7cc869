/*
 * Runs the game's start as one routine on the start scene: Created gathers the references, and
 * Start launches StartUp, which spreads its work over many frames. The menu load is begun first
 * and kept from activating, so it progresses behind the videos and the cloud wait. After a wait
 * the routine goes back to its Ref members rather than to raw pointers, since a scene object may
 * be gone by the next frame. Both loading bar helpers measure from _loaderShownAt, which therefore
 * has to be set before they are used.
 */
#include "startup/IntroSequence.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/services/System.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoPlayer.h"
#include "save/PersistentDataManager.h"
#include "startup/InitializeGame.h"
#include "text/LocalisationManager.h"

namespace tako {

namespace {

// Load progress from which the main menu may come in (the platform holds a finished load there).
constexpr float ActivationProgress = 0.9f;

// Shows the video's image once its first frame is on it, so that nothing blank flashes before.
void RevealFirstFrame(VideoPlayer& video) {
    Image* image = video.Target();
    if (image == nullptr || video.Frame() < 0) return;
    Color color = image->GetColor();
    if (color.a < 1.0f) {
        color.a = 1.0f;
        image->SetColor(color);
    }
}

}  // namespace

void IntroSequence::Created() {
    for (VideoPlayer* video : GetComponentsInChildren<VideoPlayer>(true)) videos.emplace_back(video);
    initSequence = FindFirstOfType<InitializeGame>(true);
    localisationManager = LocalisationManager::Instance();
    loader = SceneObject::Find(LoaderPath);
    if (SceneObject* bar = loader.Get()) {
        if (Transform* fill = bar->GetTransform().Find("Fill")) _fill = fill->Owner().GetComponent<Image>();
        bar->SetActive(false);
    } else {
        Log::Warning(std::string("The start scene has no loading bar \"") + LoaderPath + "\"");
    }
}

void IntroSequence::Start() { StartRoutine(StartUp()); }

void IntroSequence::ShowLoadProgress(const SceneLoad& menu) {
    Image* fill = _fill.Get();
    if (fill == nullptr) return;
    // Halfway through the fill time, at 0.2 s, shown is 0.5 and the bar stops at 0.45 even if the
    // load already stands at 0.9. Later the time term passes 0.9 and the real progress sets the
    // bar.
    const float shown = static_cast<float>((Time::NowDouble() - _loaderShownAt) / LoaderFillSeconds);
    fill->SetFillAmount(std::clamp(std::min(menu.Progress(), ActivationProgress * shown), 0.0f, 1.0f));
}

bool IntroSequence::LoaderFilled(const SceneLoad& menu) const {
    return menu.Progress() >= ActivationProgress && Time::NowDouble() - _loaderShownAt >= LoaderFillSeconds - 1e-6;
}

void IntroSequence::EnsureLanguage() {
    // Looked up again because the manager may not have existed yet when Created ran.
    if (localisationManager.Get() == nullptr) localisationManager = LocalisationManager::Instance();
    LocalisationManager* texts = localisationManager.Get();
    if (texts != nullptr && !texts->CurrentLanguage().empty()) return;
    Log::Warning("No language of the text table is loaded; the game goes on in English");
    if (texts != nullptr && texts->LoadLanguage(LocalisationManager::FALLBACK_LANGUAGE)) texts->UpdateAllText();
}

Routine IntroSequence::StartUp() {
    SceneLoad& menu = Scenes::LoadAsync(LevelManager::MainMenuScene);
    menu.AllowActivation = false;
    Ostrel::SceneManagement::PersistentDataManager::Instance().Load(true, true, false);
    InitializeGame* init = initSequence.Get();
    if (init == nullptr) {
        Log::Error("The start scene has no InitializeGame; starting without the cloud save");
    } else {
        init->PreviewLanguage();
        init->InitializeCloudData();
    }

    if (System::Platform() == PlatformKind::Editor) isPlayVideo = false;
    if (isPlayVideo) {
        for (const Ref<VideoPlayer>& ref : videos) {
            VideoPlayer* video = ref.Get();
            if (video == nullptr) continue;
            video->Play();
            // Presses are not looked at in this loop, which is what gives the video its minimum
            // showing time.
            for (const double lead = Time::NowDouble() + VideoLeadSeconds; Time::NowDouble() < lead - 1e-9;) {
                if (VideoPlayer* shown = ref.Get()) RevealFirstFrame(*shown);
                co_await NextFrame{};
            }
            for (;;) {
                video = ref.Get();
                // Not playing alone does not mean finished: a video that is still being prepared
                // may not be playing either, so the wait goes on until it is prepared too.
                if (video == nullptr || (!video->IsPlaying() && video->IsPrepared())) break;
                RevealFirstFrame(*video);
                if (!Input::Presses().empty()) video->Pause();
                co_await NextFrame{};
            }
        }
        isPlayVideo = false;
    }
    for (const Ref<VideoPlayer>& ref : videos) {
        if (VideoPlayer* video = ref.Get()) video->Owner().SetActive(false);
    }

    if (SceneObject* bar = loader.Get()) bar->SetActive(true);
    _loaderShownAt = Time::NowDouble();
    ShowLoadProgress(menu);
    // Here init still holds the result of the first lookup and is only compared with null, as the
    // object may have gone during the videos.
    if (init == nullptr) GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
    float cloudTimeout = CloudTimeoutSeconds;
    float forcedTimeout = ForcedTimeoutSeconds;
    bool cloudTimeoutOn = true;
    bool forcedTimeoutOn = true;
    // The start scene's manager lives as long as this sequence; it is looked up again after every wait.
    while ((init = initSequence.Get()) != nullptr && !init->IsCloudDataInitialized) {
        if (cloudTimeoutOn) {
            // Both limits count from the same moment, so the forced one leaves the fresh load
            // about 7 s. With frames of 0.5 s the 14th pass brings this one to 0 and reloads at
            // once; the forced one reaches 0 in the 28th pass and acts in the 29th, being tested
            // before it is reduced.
            cloudTimeout -= Time::Delta();
            if (cloudTimeout <= 0.0f) {
                cloudTimeoutOn = false;
                init->ManualCloudLoad();
            }
        }
        if (forcedTimeoutOn && forcedTimeout <= 0.0f) {
            init->ContinueWithoutCloud();
            break;
        }
        if (forcedTimeoutOn) forcedTimeout -= Time::Delta();
        if (init->IsDisplayCloudOptions) {
            // The player chooses; the wait lasts until then.
            cloudTimeoutOn = false;
            forcedTimeoutOn = false;
            init->DisplayCloudOptions();
        }
        co_await NextFrame{};
        ShowLoadProgress(menu);
    }

    // Done before activation is allowed, so that the fallback language is tried before the menu
    // comes in.
    EnsureLanguage();
    while (menu.IsValid() && !menu.IsDone()) {
        ShowLoadProgress(menu);
        if (LoaderFilled(menu)) menu.AllowActivation = true;
        co_await NextFrame{};
    }
    Log::Error(std::string("The main menu \"") + LevelManager::MainMenuScene +
               "\" could not be loaded; nothing will be loaded");
}

}  // namespace tako
