/*
 * Turns load and show requests for rewarded videos and interstitials into listener calls on later
 * frames. A Unit forwards its load, readiness and show requests with its kind to LoadUnit,
 * IsUnitReady or ShowUnit, which work on that kind's KindState: a successful load adds the
 * placement to the ready set, and an accepted show takes it out and sets the showing flag. Answers
 * are posted through Later and end in Dispatch, which picks the listener method. Init has to come
 * first, since loads and shows made before it are answered with a failure.
 */
#include "platform/services/AdServiceBase.h"

#include <algorithm>
#include <utility>

#include "platform/io/Log.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {

namespace {

// Writes the pairs as key=value joined by commas inside braces: one pair a, 1 gives {a=1}, and no
// extras give {}.
std::string Describe(const AdExtras& extras) {
    std::string text;
    for (const auto& [key, value] : extras) {
        if (!text.empty()) text += ',';
        text += key + "=" + value;
    }
    return "{" + text + "}";
}

}  // namespace

std::string_view AdKindName(AdKind kind) {
    return kind == AdKind::RewardedVideo ? "RewardedVideo" : "Interstitial";
}

std::string_view AdEventTypeName(AdEvent::Type type) {
    switch (type) {
        case AdEvent::Type::Loaded: return "Loaded";
        case AdEvent::Type::LoadFailed: return "LoadFailed";
        case AdEvent::Type::Shown: return "Shown";
        case AdEvent::Type::FailedToShow: return "FailedToShow";
        case AdEvent::Type::PlayStarted: return "PlayStarted";
        case AdEvent::Type::PlayEnded: return "PlayEnded";
        case AdEvent::Type::PlayFailed: return "PlayFailed";
        case AdEvent::Type::Clicked: return "Clicked";
        case AdEvent::Type::Rewarded: return "Rewarded";
        case AdEvent::Type::Closed: return "Closed";
    }
    // The switch has no default, so a compiler can warn about an enumerator left out; this line
    // only serves values outside the enum.
    return "Unknown";
}

template <typename Listener>
void AdServiceBase::Unit<Listener>::SetListener(std::shared_ptr<Listener> listener) {
    _owner.OnCall(std::string(AdKindName(_kind)) + ".SetListener");
    // Answers already queued go to the listener set here, because Dispatch looks it up at
    // delivery. After a null they are dropped.
    _listener = std::move(listener);
}

template <typename Listener>
void AdServiceBase::Unit<Listener>::Load(const std::string& placementId, const AdExtras& extras) {
    _owner.LoadUnit(_kind, placementId, extras);
}

template <typename Listener>
bool AdServiceBase::Unit<Listener>::IsReady(const std::string& placementId) const {
    return _owner.IsUnitReady(_kind, placementId);
}

template <typename Listener>
void AdServiceBase::Unit<Listener>::Show(const std::string& placementId) {
    // Null means that no extras were given, so the reported call ends after the placement; empty
    // extras would add ",{}" to it.
    _owner.ShowUnit(_kind, placementId, nullptr);
}

template <typename Listener>
void AdServiceBase::Unit<Listener>::Show(const std::string& placementId, const AdExtras& extras) {
    _owner.ShowUnit(_kind, placementId, &extras);
}

// The member templates are defined in this source file, so both listener types are instantiated
// here for code that sees only their declarations.
template class AdServiceBase::Unit<IRewardedVideoListener>;
template class AdServiceBase::Unit<IInterstitialListener>;

AdServiceBase::AdServiceBase() = default;

// Queued actions hold a weak reference to _alive, which expires with this object, so those still
// waiting do nothing.
AdServiceBase::~AdServiceBase() { *_alive = false; }

void AdServiceBase::Init(const std::string& appId, const std::string& appKey) {
    // The key only has to be present for a real SDK; it is not kept here, shown or stored.
    OnCall("Init(" + appId + ")");
    _appId = appId;
    _hasKey = !appKey.empty();
    _initialised = true;
    // Ids, placements and key are configuration: the debug lines never show them.
    Debug(std::string("Ads: initialised ") + (_hasKey ? "with a key" : "without a key"));
}

void AdServiceBase::SetDebug(bool enabled) {
    OnCall(std::string("SetDebug(") + (enabled ? "true" : "false") + ")");
    _debug = enabled;
}

// True from the moment ShowUnit accepts a show, before its first event, until just before the
// ending event is dispatched.
bool AdServiceBase::IsShowing(AdKind kind) const { return State(kind).showing; }

// With DelayFrames() at 1, a rewarded show accepted in frame 10 and played from this list reports
// its start in frame 11, its end in 12, the reward in 13 and closed(true) in 14. Closed has to
// stay last, since PlayFrom drops whatever follows it.
std::vector<AdEvent> AdServiceBase::CompletedShow(AdKind kind) {
    if (kind == AdKind::RewardedVideo) {
        return {AdEvent::PlayStarted(), AdEvent::PlayEnded(), AdEvent::Rewarded(), AdEvent::Closed(true)};
    }
    return {AdEvent::Shown(), AdEvent::PlayStarted(), AdEvent::PlayEnded(), AdEvent::Closed()};
}

std::vector<AdEvent> AdServiceBase::SkippedShow(AdKind kind) {
    (void)kind;
    return {AdEvent::Closed(false)};
}

void AdServiceBase::Later(int frames, std::function<void()> action) {
    std::weak_ptr<bool> alive = _alive;
    // At least one frame, even if DelayFrames() gives 0, so that a listener is not called from
    // inside its own request.
    ServiceCallbacks::PostAfterFrames(std::max(1, frames), [alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

void AdServiceBase::LoadUnit(AdKind kind, const std::string& placementId, const AdExtras& extras) {
    OnCall(std::string(AdKindName(kind)) + ".Load(" + placementId + "," + Describe(extras) + ")");
    Debug("Ads: " + std::string(AdKindName(kind)) + " load " + Describe(extras));
    if (!_initialised) {
        Report(kind, placementId, AdEvent::LoadFailed("not_initialised", "Init was not called"));
        return;
    }
    Later(DelayFrames(), [this, kind, placementId] {
        // The backend is asked only now, so the outcome reflects its state at completion and not
        // at the request.
        const AdEvent outcome = LoadOutcome(kind, placementId);
        // Readiness is recorded before the dispatch, so the listener can call Show from its loaded
        // callback. The set keeps one entry per placement: two loads of the same placement still
        // allow one show.
        if (outcome.type == AdEvent::Type::Loaded) State(kind).ready.insert(placementId);
        Dispatch(kind, placementId, outcome);
    });
}

bool AdServiceBase::IsUnitReady(AdKind kind, const std::string& placementId) const {
    OnCall(std::string(AdKindName(kind)) + ".IsReady(" + placementId + ")");
    return State(kind).ready.count(placementId) != 0;
}

// Checks in a fixed order: initialised, nothing showing, placement ready. Readiness comes last
// because testing it also uses it up; a show refused as busy keeps its loaded advertisement.
void AdServiceBase::ShowUnit(AdKind kind, const std::string& placementId, const AdExtras* extras) {
    std::string call = std::string(AdKindName(kind)) + ".Show(" + placementId;
    if (extras != nullptr) call.append(",").append(Describe(*extras));
    OnCall(call.append(")"));
    Debug("Ads: " + std::string(AdKindName(kind)) + " show");
    KindState& state = State(kind);
    const bool rewarded = kind == AdKind::RewardedVideo;
    const auto refuse = [&](const char* code, const char* message) {
        // Goes through Report and not Play, so refusing a second show leaves the showing flag of
        // the running one alone.
        Report(kind, placementId, rewarded ? AdEvent::PlayFailed(code, message) : AdEvent::FailedToShow(code, message));
    };
    if (!_initialised) return refuse("not_initialised", "Init was not called");
    if (state.showing) return refuse("busy", "another advertisement is showing");
    // erase gives the number of entries removed, so 0 means the placement was not ready; otherwise
    // its readiness is now taken and another load is needed.
    if (state.ready.erase(placementId) == 0) return refuse("not_ready", "no advertisement loaded for the placement");
    // Set before BeginShow, so a second Show made while the first event is still waiting is
    // refused as busy.
    state.showing = true;
    BeginShow(kind, placementId);
}

void AdServiceBase::BeginShow(AdKind kind, const std::string& placementId) {
    Play(kind, placementId, ShowSequence(kind, placementId));
}

void AdServiceBase::Play(AdKind kind, const std::string& placementId, std::vector<AdEvent> events,
                         std::function<void()> then) {
    // The frames of one show share this object, so the events and `then` stay alive until the last
    // queued step has run.
    auto sequence = std::make_shared<Sequence>(Sequence{kind, placementId, std::move(events), std::move(then)});
    Later(DelayFrames(), [this, sequence] { PlayFrom(sequence, 0); });
}

void AdServiceBase::PlayFrom(std::shared_ptr<Sequence> sequence, std::size_t next) {
    // Reached only by a sequence without events, which just runs `then` after the delay.
    if (next >= sequence->events.size()) {
        if (sequence->then) sequence->then();
        return;
    }
    const AdEvent& event = sequence->events[next];
    // The show is over before the closing call, so the listener may show or load again from inside it.
    if (event.EndsShow()) State(sequence->kind).showing = false;
    Dispatch(sequence->kind, sequence->placementId, event);
    if (event.EndsShow()) return;
    // The last event did not end the show: `then` runs in this same frame and the showing flag
    // stays set, so the kind refuses other shows until an ending event is played.
    if (next + 1 == sequence->events.size()) {
        if (sequence->then) sequence->then();
        return;
    }
    Later(1, [this, sequence, next] { PlayFrom(sequence, next + 1); });
}

void AdServiceBase::Report(AdKind kind, const std::string& placementId, AdEvent event) {
    Later(DelayFrames(), [this, kind, placementId, event = std::move(event)] { Dispatch(kind, placementId, event); });
}

// Changes readiness at once, with no listener call; marking a placement twice or clearing an
// absent one has no further effect.
void AdServiceBase::SetReadyNow(AdKind kind, const std::string& placementId, bool ready) {
    if (ready) {
        State(kind).ready.insert(placementId);
    } else {
        State(kind).ready.erase(placementId);
    }
}

void AdServiceBase::Dispatch(AdKind kind, const std::string& p, const AdEvent& e) {
    Debug("Ads: " + std::string(AdKindName(kind)) + " " + std::string(AdEventTypeName(e.type)) +
          (e.code.empty() ? "" : " code " + e.code + ": " + e.message));
    using T = AdEvent::Type;
    if (kind == AdKind::RewardedVideo) {
        // A copy of the pointer, so the listener outlives its callback even if it replaces itself
        // through SetListener. Without a listener the event is lost, but the ready and showing
        // states were already updated by the caller.
        const std::shared_ptr<IRewardedVideoListener> listener = _rewarded.CurrentListener();
        if (!listener) return;
        switch (e.type) {
            case T::Loaded: listener->OnRewardedVideoAdLoaded(p); break;
            case T::LoadFailed: listener->OnRewardedVideoAdLoadFail(p, e.code, e.message); break;
            case T::Shown: break;
            case T::FailedToShow:
            case T::PlayFailed: listener->OnRewardedVideoAdPlayFail(p, e.code, e.message); break;
            case T::PlayStarted: listener->OnRewardedVideoAdPlayStart(p); break;
            case T::PlayEnded: listener->OnRewardedVideoAdPlayEnd(p); break;
            case T::Clicked: listener->OnRewardVideoAdPlayClicked(p); break;
            case T::Rewarded: listener->OnReward(p); break;
            case T::Closed: listener->OnRewardedVideoAdPlayClosed(p, e.isReward); break;
        }
        return;
    }
    const std::shared_ptr<IInterstitialListener> listener = _interstitial.CurrentListener();
    if (!listener) return;
    switch (e.type) {
        case T::Loaded: listener->OnInterstitialAdLoad(p); break;
        case T::LoadFailed: listener->OnInterstitialAdLoadFail(p, e.code, e.message); break;
        case T::Shown: listener->OnInterstitialAdShow(p); break;
        // This callback carries no code or message; the reason for a refused interstitial appears
        // only in the debug line above.
        case T::FailedToShow: listener->OnInterstitialAdFailedToShow(p); break;
        case T::PlayStarted: listener->OnInterstitialAdStartPlayingVideo(p); break;
        case T::PlayEnded: listener->OnInterstitialAdEndPlayingVideo(p); break;
        case T::PlayFailed: listener->OnInterstitialAdFailedToPlayVideo(p, e.code, e.message); break;
        case T::Clicked: listener->OnInterstitialAdClick(p); break;
        case T::Rewarded: break;
        case T::Closed: listener->OnInterstitialAdClose(p); break;
    }
}

void AdServiceBase::Debug(const std::string& text) const {
    if (_debug) Log::PlatformInfo(text);
}

}  // namespace tako
