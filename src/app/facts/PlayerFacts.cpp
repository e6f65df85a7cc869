/*
 * Registers facts on the view's rotation and the player's input, each with a named function as its
 * check. Two read the Slider and two a PlayerInput, looked up again on each call. The arguments
 * are parsed, the scene is read, and a message with the found value goes out with pass and fail
 * alike.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/FactArgs.h"
#include "app/facts/GameFacts.h"
#include "platform/core/SceneObject.h"
#include "player/PlayerInput.h"
#include "player/PlayerSelection.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"

namespace tako {

namespace {

// Null when the object or its Slider is missing; both slider facts turn that into a failed result.
Slider* LevelSlider() {
    SceneObject* object = FindObjectAnyState("InputManager/Slider");
    return object != nullptr ? object->GetComponent<Slider>() : nullptr;
}

// The input source the level uses: the enabled one of "InputManager", else its first.
PlayerInput* LevelInput() {
    SceneObject* object = FindObjectAnyState("InputManager");
    if (object == nullptr) {
        return nullptr;
    }
    const std::vector<PlayerInput*> inputs = object->GetComponents<PlayerInput>();
    // The first enabled input wins. With none enabled the first in the list still answers, so the
    // gates and faces can be read while input is disabled; null is left for an object with no
    // input at all.
    for (PlayerInput* input : inputs) {
        if (input->IsEnabled()) {
            return input;
        }
    }
    return inputs.empty() ? nullptr : inputs.front();
}

// Null means no face at the point. Any location other than INSIDE_PLUM reads as "outside".
std::string WorldName(const SliderPlane* face) {
    if (face == nullptr) return "none";
    return face->Location() == PlayerSelection::INSIDE_PLUM ? "inside" : "outside";
}

FactResult ViewAngle(const std::vector<std::string>& args, const FactContext&) {
    const FactNumber wanted = FactNumber::Parse(args, 0.01f);
    const Slider* slider = LevelSlider();
    if (slider == nullptr) return FactResult::Fail("no Slider at InputManager/Slider");
    const float angle = slider->ViewAngle();
    // Angles compare across the 0/360 seam.
    const float difference = std::fabs(std::remainder(angle - wanted.expected, 360.0f));
    const std::string found = "the view angle is " + FactText(angle);
    // FactNumber::Check() compares a plain range, which would fail across the seam. With 359.995
    // expected and 0.003 found the raw difference is -359.992, but its remainder by 360 is 0.008,
    // within the default 0.01.
    return difference <= wanted.tolerance ? FactResult::Pass(found) : FactResult::Fail(found);
}

FactResult SliderPosition(const std::vector<std::string>& args, const FactContext&) {
    const FactNumber wanted = FactNumber::Parse(args, 0.01f);
    const Slider* slider = LevelSlider();
    if (slider == nullptr) return FactResult::Fail("no Slider at InputManager/Slider");
    const float position = slider->GetSliderPosition();
    return wanted.Check(position, "the slider position is " + FactText(position));
}

FactResult FaceAt(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 3) throw std::invalid_argument("wrong argument count");
    // The query point lies at z 0. The parsed coordinates serve the query, while the message
    // repeats them as typed.
    const Vec3 point(ParseFactNumber(args[0]), ParseFactNumber(args[1]), 0.0f);
    const std::string& expected = args[2];
    if (expected != "inside" && expected != "outside" && expected != "none") {
        throw std::invalid_argument("'" + expected + "' is not inside, outside or none");
    }
    const PlayerInput* input = LevelInput();
    if (input == nullptr) return FactResult::Fail("no input on InputManager");
    const std::string found = WorldName(input->LocationPlaneAt(point));
    const std::string message = "the face at (" + args[0] + ", " + args[1] + ") shows " + found;
    return found == expected ? FactResult::Pass(message) : FactResult::Fail(message);
}

FactResult InputGate(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 2) throw std::invalid_argument("wrong argument count");
    // The expected value is parsed before the scene is read; the gate's name is matched further
    // down, once an input has been found.
    const bool expected = ParseFactBool(args[1]);
    const PlayerInput* input = LevelInput();
    if (input == nullptr) return FactResult::Fail("no input on InputManager");
    bool value = false;
    if (args[0] == "swipe") {
        value = input->CanSwipe();
    } else if (args[0] == "tap") {
        value = input->CanTap();
    } else if (args[0] == "pinch") {
        value = input->CanPinch();
    } else if (args[0] == "lockswipe") {
        value = input->LockSwipe();
    } else {
        throw std::invalid_argument("'" + args[0] + "' is not swipe, tap, pinch or lockswipe");
    }
    const std::string found = args[0] + " is " + (value ? "true" : "false");
    return value == expected ? FactResult::Pass(found) : FactResult::Fail(found);
}

}  // namespace

void RegisterPlayerFacts() {
    RunnerFacts::Register("view-angle", "expect view-angle DEGREES [TOLERANCE]", ViewAngle);
    RunnerFacts::Register("slider-position", "expect slider-position VALUE [TOLERANCE]", SliderPosition);
    RunnerFacts::Register("face-at", "expect face-at X Y inside|outside|none", FaceAt);
    RunnerFacts::Register("input-gate", "expect input-gate swipe|tap|pinch|lockswipe true|false", InputGate);
}

}  // namespace tako
