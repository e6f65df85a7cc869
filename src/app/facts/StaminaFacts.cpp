/*
 * Registers facts on the stamina points, the countdown to the next point and the step limit. The
 * first two read the RestrictionsMangar that Existing() returns, the third the first
 * Morethancontrol found; a null there gives a failed result. Values are turned to float and
 * compared with the parsed argument, exactly for points and limit, within a tolerance for minutes.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/FactArgs.h"
#include "app/facts/GameFacts.h"
#include "platform/core/SceneObject.h"
#include "stamina/Morethancontrol.h"
#include "stamina/RestrictionsMangar.h"

namespace tako {

namespace {

FactResult Stamina(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 1) throw std::invalid_argument("the number of points");
    const float expected = ParseFactNumber(args[0]);
    const RestrictionsMangar* stamina = RestrictionsMangar::Existing();
    if (stamina == nullptr) return FactResult::Fail("no RestrictionsMangar");
    const std::string found = std::to_string(stamina->CurrentValue()) + " stamina points" +
                              (stamina->IsCountDown() ? ", counting down" : "");
    return static_cast<float>(stamina->CurrentValue()) == expected ? FactResult::Pass(found) : FactResult::Fail(found);
}

FactResult StaminaDue(const std::vector<std::string>& args, const FactContext&) {
    const RestrictionsMangar* stamina = RestrictionsMangar::Existing();
    if (stamina == nullptr) return FactResult::Fail("no RestrictionsMangar");
    // "none" has to be caught before the parse below, which would throw on it. It passes only
    // while no countdown runs.
    if (args.size() == 1 && args[0] == "none") {
        return stamina->IsCountDown() ? FactResult::Fail("counting down") : FactResult::Pass("not counting down");
    }
    // The default tolerance of 0.05 minutes is 3 seconds: an expected 5 accepts about 4.95 to
    // 5.05.
    const FactNumber expected = FactNumber::Parse(args, 0.05f);
    // With no countdown there is no due time to compare, so any number fails here.
    if (!stamina->IsCountDown()) return FactResult::Fail("not counting down");
    const float minutes = static_cast<float>(stamina->Span().TotalMinutes());
    return expected.Check(minutes, "the next point is due in " + FactText(minutes) + " minutes");
}

FactResult StepLimit(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 1) throw std::invalid_argument("a limit or none");
    const Morethancontrol* control = FindFirstOfType<Morethancontrol>(true);
    if (control == nullptr) return FactResult::Fail("no Morethancontrol");
    const std::string found = control->HasLimit() ? "the step limit is " + FactText(static_cast<float>(control->limitNum))
                                                  : std::string("no step limit");
    // "none" holds only without a limit. For a number, HasLimit() is tested first, so limitNum
    // counts only while a limit is in force.
    const bool holds = args[0] == "none" ? !control->HasLimit()
                                         : control->HasLimit() && static_cast<float>(control->limitNum) == ParseFactNumber(args[0]);
    return holds ? FactResult::Pass(found) : FactResult::Fail(found);
}

}  // namespace

void RegisterStaminaFacts() {
    RunnerFacts::Register("stamina", "expect stamina N", Stamina);
    RunnerFacts::Register("stamina-due", "expect stamina-due MINUTES [TOLERANCE] | none", StaminaDue);
    RunnerFacts::Register("step-limit", "expect step-limit N|none", StepLimit);
}

}  // namespace tako
