/*
 * Keeps the named checks behind a script's expect lines in one table for the whole process. The
 * built-in facts are entered on the table's first use, and Register adds others. A check receives
 * the words after the fact's name and the log so far, and returns a pass or a fail with a message.
 * Words it cannot read make it throw std::invalid_argument, which the runner turns into a script
 * error.
 */
#include "app/RunnerFacts.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"

namespace tako {

namespace {

struct Fact {
    std::string usage;
    RunnerFacts::Check check;
};

std::map<std::string, Fact>& Table();

// The text must be a number from its first to its last character: "1.5x", " 2" and the empty text
// are refused. The finite test is needed because from_chars also accepts "inf" and "nan".
double Number(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw std::invalid_argument("'" + text + "' is not a number");
    }
    return value;
}

// A value too large for int fails through the error code, and "2.0" because reading stops at the
// point. Negative values are refused, which leaves -1 free to mean "no count given" in the sound
// fact.
int Count(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        throw std::invalid_argument("'" + text + "' is not a count from 0 to " +
                                    std::to_string(std::numeric_limits<int>::max()));
    }
    return value;
}

bool Bool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::invalid_argument("'" + text + "' is not true or false");
}

// An empty result stands for "any" and is not a failure; unknown words throw.
std::optional<LogLevel> Level(const std::string& text) {
    if (text == "info") return LogLevel::Info;
    if (text == "warning") return LogLevel::Warning;
    if (text == "error") return LogLevel::Error;
    if (text == "any") return std::nullopt;
    throw std::invalid_argument("'" + text + "' is not info, warning, error or any");
}

// Searches the whole log from the start of listening for a case-sensitive part of a line. Both log
// and nolog use it, so for the same arguments exactly one of them passes.
bool LogHas(const std::vector<std::string>& args, const FactContext& context) {
    if (args.size() != 2) throw std::invalid_argument("wrong argument count");
    auto level = Level(args[0]);
    for (const auto& entry : context.log) {
        if ((!level || entry.level == *level) && entry.text.find(args[1]) != std::string::npos) return true;
    }
    return false;
}

std::string Describe(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

void RegisterBuiltIns(std::map<std::string, Fact>& table) {
    table["log"] = {
        "expect log info|warning|error|any TEXT", [](const std::vector<std::string>& args, const FactContext& context) {
            return LogHas(args, context) ? FactResult::Pass()
                                         : FactResult::Fail("no " + args[0] + " line contains '" + args[1] + "'");
        }};
    table["nolog"] = {"expect nolog info|warning|error|any TEXT",
                      [](const std::vector<std::string>& args, const FactContext& context) {
                          return LogHas(args, context)
                                     ? FactResult::Fail("a " + args[0] + " line contains '" + args[1] + "'")
                                     : FactResult::Pass();
                      }};
    table["scene"] = {"expect scene NAME", [](const std::vector<std::string>& args, const FactContext&) {
                          if (args.size() != 1) throw std::invalid_argument("wrong argument count");
                          auto active = Scenes::Active().Name;
                          return active == args[0] ? FactResult::Pass(active)
                                                   : FactResult::Fail("active scene is '" + active + "'");
                      }};
    table["active"] = {
        "expect active PATH true|false", [](const std::vector<std::string>& args, const FactContext&) {
            if (args.size() != 2) throw std::invalid_argument("wrong argument count");
            bool wanted = Bool(args[1]);
            SceneObject* object = FindObjectAnyState(args[0]);
            if (object == nullptr) {
                // A missing object counts as not active: it passes when false is expected and
                // fails when true is.
                return wanted ? FactResult::Fail("no object at '" + args[0] + "'") : FactResult::Pass("no such object");
            }
            // Takes the parents into account, so an enabled object under a disabled parent is
            // inactive.
            bool active = object->ActiveInHierarchy();
            return active == wanted ? FactResult::Pass()
                                    : FactResult::Fail(std::string("object is ") + (active ? "active" : "inactive"));
        }};
    table["sound"] = {
        "expect sound CLIP [TIMES]", [](const std::vector<std::string>& args, const FactContext&) {
            if (args.empty() || args.size() > 2) throw std::invalid_argument("wrong argument count");
            // Without TIMES one start is enough, however many follow. With it the number must
            // match exactly, so 0 demands that the clip never started.
            const int times = args.size() == 2 ? Count(args[1]) : -1;
            SilentAudioBackend* silent = AudioSystem::Instance().Silent();
            // Without the silent device there is no record to count, so the fact fails even for an
            // expected 0.
            if (silent == nullptr) return FactResult::Fail("sounds are only recorded by the silent device");
            int started = 0;
            for (const auto& entry : silent->Log()) {
                // Both ways of starting a clip count; other recorded events do not.
                bool start = entry.event == AudioEvent::Play || entry.event == AudioEvent::OneShot;
                if (start && entry.clip == args[0]) ++started;
            }
            bool ok = times >= 0 ? started == times : started > 0;
            return ok ? FactResult::Pass(std::to_string(started) + " times")
                      : FactResult::Fail("'" + args[0] + "' started " + std::to_string(started) + " times");
        }};
    table["position"] = {
        "expect position PATH X Y Z [TOLERANCE]", [](const std::vector<std::string>& args, const FactContext&) {
            if (args.size() != 4 && args.size() != 5) throw std::invalid_argument("wrong argument count");
            Vec3 wanted{static_cast<float>(Number(args[1])), static_cast<float>(Number(args[2])),
                        static_cast<float>(Number(args[3]))};
            // The tolerance applies to each axis separately and includes its limit: with 0.5, an
            // object off by 0.5 on all three axes passes, although it is about 0.87 away.
            double tolerance = args.size() == 5 ? Number(args[4]) : 1e-3;
            if (tolerance < 0) throw std::invalid_argument("the tolerance must be 0 or more");
            SceneObject* object = FindObjectAnyState(args[0]);
            if (object == nullptr) return FactResult::Fail("no object at '" + args[0] + "'");
            Vec3 at = object->GetTransform().Position();
            bool close = std::abs(at.x - wanted.x) <= tolerance && std::abs(at.y - wanted.y) <= tolerance &&
                         std::abs(at.z - wanted.z) <= tolerance;
            return close ? FactResult::Pass(Describe(at)) : FactResult::Fail("object is at " + Describe(at));
        }};
}

// Built on the first call, so the table is ready however early a fact is registered. The built-ins
// are given the new map directly, because calling Table() from inside its own initialiser would
// enter it again.
std::map<std::string, Fact>& Table() {
    static std::map<std::string, Fact> table = [] {
        std::map<std::string, Fact> t;
        RegisterBuiltIns(t);
        return t;
    }();
    return table;
}

}  // namespace

// A name already in the table is replaced, built-in facts included.
void RunnerFacts::Register(std::string name, std::string usage, Check check) {
    Table()[std::move(name)] = {std::move(usage), std::move(check)};
}

// The pointer leads into a map node, so it stays valid while other facts are added; registering
// the same name again changes the check it points to.
const RunnerFacts::Check* RunnerFacts::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second.check;
}

std::string RunnerFacts::Usage(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? std::string() : it->second.usage;
}

// The map keeps its keys sorted, so error messages list the known facts alphabetically.
std::vector<std::string> RunnerFacts::Names() {
    std::vector<std::string> names;
    for (const auto& [name, fact] : Table()) names.push_back(name);
    return names;
}

// Splits the path at its first slash: for "Level/Door/Handle" it looks for objects named Level and
// resolves "Door/Handle" beneath each. If that fails under one Level, the next is tried, and the
// first hit in visiting order wins. A leading slash admits only objects without a parent. An empty
// path gives null.
SceneObject* FindObjectAnyState(const std::string& path) {
    if (path.empty()) return nullptr;
    const bool fromRoot = path.front() == '/';
    const std::string trimmed = fromRoot ? path.substr(1) : path;
    const auto slash = trimmed.find('/');
    const std::string first = trimmed.substr(0, slash);
    // Also empty for a path that ends in its only slash, so "Level/" finds the same object as
    // "Level".
    const std::string rest = slash == std::string::npos ? std::string() : trimmed.substr(slash + 1);
    SceneObject* found = nullptr;
    SceneObject::VisitAll(true, [&](SceneObject& object) {
        if (object.Name() != first || (fromRoot && object.Parent() != nullptr)) return true;
        if (rest.empty()) {
            found = &object;
        } else if (Transform* t = object.GetTransform().Find(rest)) {
            found = &t->Owner();
        }
        // Returning false ends the visit at the first hit.
        return found == nullptr;
    });
    return found;
}

}  // namespace tako
