/*
 * Supplies the two clip names from the shared FadeType lookup, always with CIRCLEFADE; the playing
 * stays in AnimatedScreenFader.
 */
#include "startup/CircleScreenFader.h"

#include "startup/ScreenFader.h"

namespace tako {

const std::string& CircleScreenFader::EnterClip() const { return EnterClipName(FadeType::CIRCLEFADE); }
const std::string& CircleScreenFader::ExitClip() const { return ExitClipName(FadeType::CIRCLEFADE); }

}  // namespace tako
