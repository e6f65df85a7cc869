/*
 * Registers three script facts, "text", "font" and "language", which compare a string of the
 * running game with the one a script line expects. The two about a scene object go through TextAt,
 * which finds the Text or fills a FactResult with the reason there is none. "language" asks the
 * LocalisationManager instead, and all three end in Compare, which makes the pass or the failure.
 * A wrong number of arguments throws, while a missing object, component or manager is an ordinary
 * failed fact.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "text/LocalisationManager.h"

namespace tako {

namespace {

// The Text of the object at `path`, or a failure that says why there is none.
const Text* TextAt(const std::string& path, FactResult& failure) {
    SceneObject* object = FindObjectAnyState(path);
    if (object == nullptr) {
        failure = FactResult::Fail("no object \"" + path + "\"");
        return nullptr;
    }
    const Text* text = object->GetComponent<Text>();
    // The failure is written only when null is returned, so callers read it only after a null
    // result.
    if (text == nullptr) failure = FactResult::Fail("\"" + path + "\" has no Text");
    return text;
}

// Line breaks are shown as "\n" so that a fact fits on one script line.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

FactResult Compare(const std::string& what, const std::string& found, const std::string& expected) {
    const std::string message = what + " is \"" + OneLine(found) + "\"";
    // Only the found side is converted, so the expected text must spell a line break as a
    // backslash and an "n"; one with a real line break never matches.
    return OneLine(found) == expected ? FactResult::Pass(message) : FactResult::Fail(message);
}

}  // namespace

void RegisterTextFacts() {
    RunnerFacts::Register("text", "expect text PATH TEXT", [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 2) throw std::invalid_argument("a path and a text");
        FactResult failure;
        const Text* text = TextAt(args[0], failure);
        return text != nullptr ? Compare("the text", text->GetText(), args[1]) : failure;
    });
    RunnerFacts::Register("font", "expect font PATH NAME", [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 2) throw std::invalid_argument("a path and a font name");
        FactResult failure;
        const Text* text = TextAt(args[0], failure);
        return text != nullptr ? Compare("the font", text->Font(), args[1]) : failure;
    });
    RunnerFacts::Register("language", "expect language CODE", [](const std::vector<std::string>& args, const FactContext&) {
        if (args.size() != 1) throw std::invalid_argument("a language code");
        const LocalisationManager* manager = LocalisationManager::Instance();
        if (manager == nullptr) return FactResult::Fail("no LocalisationManager");
        return Compare("the language", manager->CurrentLanguage(), args[0]);
    });
}

}  // namespace tako
