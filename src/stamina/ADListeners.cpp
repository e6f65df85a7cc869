/*
 * Receives the advertising service's callbacks and turns them into log lines and calls on the
 * manager. Every callback logs first; those for a finished video, an ended show or an earned
 * reward then call the manager, and the others, load failures included, stop at the log. The
 * manager is looked up through its reference at each call, so a callback that comes after the
 * manager is gone still logs and then does nothing more.
 */
#include "stamina/ADListeners.h"

#include "platform/io/Log.h"
#include "stamina/ADmangaer.h"

namespace tako {

// Placement ids are build configuration: the lines name the event, never the placement.

ADRewardedVideoListener::ADRewardedVideoListener(ADmangaer& manager) : _manager(&manager) {}

void ADRewardedVideoListener::OnRewardedVideoAdLoaded(const std::string&) {
    Log::Info("Developer onRewardedVideoAdLoaded------");
}

void ADRewardedVideoListener::OnRewardedVideoAdLoadFail(const std::string&, const std::string& code,
                                                        const std::string& message) {
    Log::Warning("Developer onRewardedVideoAdLoadFail------:code" + code + "--message:" + message);
}

void ADRewardedVideoListener::OnRewardedVideoAdPlayStart(const std::string&) {
    Log::Info("Developer onRewardedVideoAdPlayStart------");
}

void ADRewardedVideoListener::OnRewardedVideoAdPlayEnd(const std::string&) {
    Log::Info("Developer onRewardedVideoAdPlayEnd------");
    // The end of the video is not treated as the end of the show: only a load is requested here,
    // and EndRewardedShow is left to the closed and failed callbacks.
    if (ADmangaer* manager = _manager.Get()) manager->LoadRewardedIfNoneReady();
}

void ADRewardedVideoListener::OnRewardedVideoAdPlayFail(const std::string&, const std::string& code,
                                                        const std::string& message) {
    Log::Warning("Developer onRewardedVideoAdPlayFail------code:" + code + "---message:" + message);
    // True on failure, false on close: the flag is all that tells the manager which way the show
    // ended.
    if (ADmangaer* manager = _manager.Get()) manager->EndRewardedShow(true);
}

void ADRewardedVideoListener::OnRewardedVideoAdPlayClosed(const std::string&, bool isReward) {
    Log::Info(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") + (isReward ? "True" : "False"));
    // isReward is only logged. The reward is granted from OnReward alone, so granting it here too
    // could pay it twice.
    if (ADmangaer* manager = _manager.Get()) manager->EndRewardedShow(false);
}

void ADRewardedVideoListener::OnRewardVideoAdPlayClicked(const std::string&) {
    Log::Info("Developer onRewardVideoAdPlayClicked------");
}

void ADRewardedVideoListener::OnReward(const std::string&) {
    Log::Info("Developer onReward------");
    if (ADmangaer* manager = _manager.Get()) manager->GrantReward();
}

ADInterstitialListener::ADInterstitialListener(ADmangaer& manager) : _manager(&manager) {}

void ADInterstitialListener::OnInterstitialAdLoad(const std::string&) {
    Log::Info("Developer callback onInterstitialAdLoad");
}

void ADInterstitialListener::OnInterstitialAdLoadFail(const std::string&, const std::string& code,
                                                      const std::string& message) {
    Log::Warning("Developer callback onInterstitialAdLoadFail--code:" + code + "--msg:" + message);
}

void ADInterstitialListener::OnInterstitialAdShow(const std::string&) {
    Log::Info("Developer callback onInterstitialAdShow");
}

void ADInterstitialListener::OnInterstitialAdFailedToShow(const std::string&) {
    Log::Warning("Developer callback onInterstitialAdFailedToShow");
    // A failure to show, a failure to play and a close all lead to the same EndInterstitial, and
    // nothing here filters out a second call for one show.
    if (ADmangaer* manager = _manager.Get()) manager->EndInterstitial();
}

void ADInterstitialListener::OnInterstitialAdStartPlayingVideo(const std::string&) {
    Log::Info("Developer callback onInterstitialAdStartPlayingVideo");
}

void ADInterstitialListener::OnInterstitialAdEndPlayingVideo(const std::string&) {
    Log::Info("Developer callback onInterstitialAdEndPlayingVideo");
    // Asks for a load only; the interstitial counts as over when it closes or fails.
    if (ADmangaer* manager = _manager.Get()) manager->LoadInterstitialIfNoneReady();
}

void ADInterstitialListener::OnInterstitialAdFailedToPlayVideo(const std::string&, const std::string& code,
                                                               const std::string& message) {
    Log::Warning("Developer callback onInterstitialAdFailedToPlayVideo--code:" + code + "--msg:" + message);
    if (ADmangaer* manager = _manager.Get()) manager->EndInterstitial();
}

void ADInterstitialListener::OnInterstitialAdClick(const std::string&) {
    Log::Info("Developer callback onInterstitialAdClick");
}

void ADInterstitialListener::OnInterstitialAdClose(const std::string&) {
    Log::Info("Developer callback onInterstitialAdClose");
    if (ADmangaer* manager = _manager.Get()) manager->EndInterstitial();
}

}  // namespace tako
