/*
 * Turns a fade type into the names of its enter and exit clips through one fixed table, which
 * ScreenFader reads for its two configured types. The table, the list of type names and the
 * FadeType values share one order, so a new type has to be added at the same position in all
 * three.
 */
#include "startup/ScreenFader.h"

#include <array>
#include <cstddef>

#include "platform/ui/CanvasGroup.h"

namespace tako {

namespace {

struct FadeClips {
    std::string enter;
    std::string exit;
};

// Each pair is enter clip first, exit clip second. Entering uses the FadeOut names and leaving the
// FadeIn names, which makes them easy to swap by mistake.
const std::array<FadeClips, 6>& Clips() {
    static const std::array<FadeClips, 6> clips{{
        {"OnStartSceneFadeOut001", "OnEndSceneFadeIn001"},
        {"OnStartSceneFadeOut002", "OnEndSceneFadeIn002"},
        {"C_CircleFadeOut", "C_CircleFadeIn"},
        {"FadeOut_NoContinue000", "FadeIn_NoContinue000"},
        {"C_BlackFadeOut", "C_BlackFadeIn"},
        {"C_BlackFadeOut_NoContinue", "C_BlackFadeIn_NoContinue"},
    }};
    return clips;
}

const FadeClips& ClipsOf(FadeType type) {
    // A negative value becomes a huge index in this cast, so the one comparison below catches both
    // ends of the range; -1 and 6 both get the SIDEFADE002 clips.
    const auto index = static_cast<std::size_t>(type);
    return index < Clips().size() ? Clips()[index] : Clips()[static_cast<std::size_t>(FadeType::SIDEFADE002)];
}

}  // namespace

const std::vector<std::string>& FadeTypeNames() {
    static const std::vector<std::string> names{"SIDEFADE001",         "SIDEFADE002", "CIRCLEFADE",
                                                "SIDEFADE_NOCONTINUE", "BLACKFADE",   "BLACKFADE_NOCONTINUE"};
    return names;
}

const std::string& EnterClipName(FadeType type) { return ClipsOf(type).enter; }
const std::string& ExitClipName(FadeType type) { return ClipsOf(type).exit; }

void ScreenFader::Fields(FieldList<ScreenFader>& f) {
    f.Add("_startAlpha", &ScreenFader::_startAlpha);
    f.Enum("_enterFadeType", &ScreenFader::_enterFadeType, FadeTypeNames());
    f.Enum("_exitFadeType", &ScreenFader::_exitFadeType, FadeTypeNames());
}

void ScreenFader::Created() {
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(_startAlpha);
    }
    AnimatedScreenFader::Created();
}

}  // namespace tako
