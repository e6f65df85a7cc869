#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tako {

enum class AdKind { RewardedVideo, Interstitial };

// One thing an advertisement reports, independent of the listener it goes to. For rewarded videos Shown has
// no callback and FailedToShow arrives as a play failure; for interstitials Rewarded has no callback.
struct AdEvent {
    enum class Type {
        Loaded,
        LoadFailed,
        Shown,
        FailedToShow,
        PlayStarted,
        PlayEnded,
        PlayFailed,
        Clicked,
        Rewarded,
        Closed,
    };

    Type type = Type::Loaded;
    std::string code;
    std::string message;
    bool isReward = false;  // Closed of a rewarded video

    static AdEvent Make(Type type, std::string code = {}, std::string message = {}, bool isReward = false) {
        AdEvent event;
        event.type = type;
        event.code = std::move(code);
        event.message = std::move(message);
        event.isReward = isReward;
        return event;
    }
    static AdEvent Loaded() { return Make(Type::Loaded); }
    static AdEvent LoadFailed(std::string code, std::string message) {
        return Make(Type::LoadFailed, std::move(code), std::move(message));
    }
    static AdEvent Shown() { return Make(Type::Shown); }
    static AdEvent FailedToShow(std::string code = {}, std::string message = {}) {
        return Make(Type::FailedToShow, std::move(code), std::move(message));
    }
    static AdEvent PlayStarted() { return Make(Type::PlayStarted); }
    static AdEvent PlayEnded() { return Make(Type::PlayEnded); }
    static AdEvent PlayFailed(std::string code, std::string message) {
        return Make(Type::PlayFailed, std::move(code), std::move(message));
    }
    static AdEvent Clicked() { return Make(Type::Clicked); }
    static AdEvent Rewarded() { return Make(Type::Rewarded); }
    static AdEvent Closed(bool isReward = false) { return Make(Type::Closed, {}, {}, isReward); }

    // The end of a show: after it the unit may show again.
    bool EndsShow() const { return type == Type::Closed || type == Type::PlayFailed || type == Type::FailedToShow; }
    bool operator==(const AdEvent&) const = default;
};

std::string_view AdKindName(AdKind kind);
std::string_view AdEventTypeName(AdEvent::Type type);

}  // namespace tako
