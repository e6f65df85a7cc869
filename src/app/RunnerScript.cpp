/*
 * Turns script text into a list of checked commands and gives typed access to their arguments.
 * Each line is split into tokens, the first token picks a kind and an argument count from a verb
 * table, and a check per kind then covers word forms and number ranges. The order matters: the
 * shape check indexes arguments that the count check has proved to be there. The first bad line
 * throws, so a caller gets the whole script or nothing.
 */
#include "app/RunnerScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/services/DateTime.h"

namespace tako {

ScriptError::ScriptError(int lineNo, const std::string& message)
    : std::runtime_error("script line " + std::to_string(lineNo) + ": " + message), line(lineNo) {}

namespace {

using Kind = ScriptCommand::Kind;

// Both counts are inclusive and leave out the verb. They may be wider than the real forms: swipe
// allows 3 to 6, and CheckShape then refuses 4 and 5.
struct VerbRule {
    Kind kind;
    std::size_t minArgs;
    std::size_t maxArgs;
};

const std::unordered_map<std::string, VerbRule>& Verbs() {
    static const std::unordered_map<std::string, VerbRule> verbs = {
        {"wait", {Kind::Wait, 1, 2}},      {"frames", {Kind::Frames, 1, 1}}, {"tap", {Kind::Tap, 2, 2}},
        {"down", {Kind::Down, 3, 3}},      {"move", {Kind::Move, 3, 3}},     {"up", {Kind::Up, 3, 3}},
        {"cancel", {Kind::Cancel, 1, 1}},  {"swipe", {Kind::Swipe, 3, 6}},   {"mouse", {Kind::Mouse, 1, 3}},
        {"key", {Kind::Key, 1, 2}},        {"back", {Kind::Back, 0, 0}},     {"click", {Kind::Click, 1, 1}},
        {"expect", {Kind::Expect, 1, 16}}, {"dump", {Kind::Dump, 0, 1}},     {"screenshot", {Kind::Screenshot, 1, 1}},
        {"load", {Kind::Load, 1, 1}},      {"enable", {Kind::Enable, 3, 3}}, {"call", {Kind::Call, 3, 4}},
        {"clock", {Kind::Clock, 2, 2}},
    };
    return verbs;
}

// Splits on blanks; "double quoted" runs are one token (\" and \\ escape inside quotes).
std::vector<std::string> Tokenise(const std::string& line, int lineNo) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A '#' starts a comment only where a token would begin, so a#b stays one token and an
        // argument starting with '#' needs quotes.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                // A backslash before any other character is kept as written, so "a\b" yields a\b;
                // the size test covers a backslash that ends the line.
                if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token += line[i++];
                } else if (ch == '"') {
                    closed = true;
                    break;
                } else {
                    token += ch;
                }
            }
            if (!closed) throw ScriptError(lineNo, "unterminated quoted argument");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        // Empty quotes reach this point too and count as an argument. No blank is needed after a
        // closing quote: "a"b gives two tokens.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// A whole number; one beyond the range of long long reads as that range's end, for the bound checks to name.
long long WholeNumber(const ScriptCommand& c, std::size_t index) {
    if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
    const std::string& s = c.args[index];
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing characters fail the end test, as in 5x. An empty argument passes that test but
    // fails on the error code. Overflow is let through here because the digits were well formed.
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        throw ScriptError(c.line, "'" + s + "' is not a whole number");
    }
    // from_chars leaves value at 0 on overflow, so without this step a frame count of
    // 99999999999999999999 would read as 0 and pass the range check.
    if (ec == std::errc::result_out_of_range) {
        value = s[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    return value;
}

// The argument as a number within [min, max] (above min, when `aboveMin`), or an error with the bounds.
double Ranged(const ScriptCommand& c, std::size_t index, const char* what, double min, double max, const char* unit,
              bool aboveMin = false) {
    const double value = ArgNumber(c, index);
    // Example: wait 4000 fails against 3600 and reports "the wait must be from 0 to 3600 seconds,
    // got '4000'", quoting the argument as written.
    if ((aboveMin ? value > min : value >= min) && value <= max) return value;
    const std::string range = aboveMin ? "above " + BoundText(min) + " and at most " + BoundText(max)
                                       : "from " + BoundText(min) + " to " + BoundText(max);
    throw ScriptError(c.line, std::string(what) + " must be " + range + unit + ", got '" + c.args[index] + "'");
}

long long RangedWhole(const ScriptCommand& c, std::size_t index, const char* what, long long min, long long max) {
    const long long value = WholeNumber(c, index);
    if (value >= min && value <= max) return value;
    throw ScriptError(c.line, std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                                  std::to_string(max) + ", got '" + c.args[index] + "'");
}

void Pixels(const ScriptCommand& c, std::size_t index, const char* what) {
    Ranged(c, index, what, -RunnerLimits::MaxPixels, RunnerLimits::MaxPixels, " pixels");
}

void Finger(const ScriptCommand& c) { RangedWhole(c, 0, "the finger", 0, RunnerLimits::MaxFinger); }

// Indexes a[0] and beyond without a test, so it may run only after the count check against the
// verb table. Returning normally means the command passed.
void CheckShape(const ScriptCommand& c) {
    const auto& a = c.args;
    auto fail = [&](const std::string& usage) { throw ScriptError(c.line, "expected '" + usage + "'"); };
    switch (c.kind) {
        case Kind::Wait:
            // Only idle may take a second argument, so wait 5 6 passes the verb table but is
            // refused below.
            if (a[0] == "idle") {
                if (a.size() == 2) IdleLimit(c);
            } else if (a.size() != 1) {
                fail("wait SECONDS | wait idle [LIMIT]");
            } else {
                Ranged(c, 0, "the wait", 0, RunnerLimits::MaxWaitSeconds, " seconds");
            }
            break;
        case Kind::Frames: RangedWhole(c, 0, "the frame count", 0, RunnerLimits::MaxFrames); break;
        case Kind::Tap:
            if (a[0] != "node") {
                Pixels(c, 0, "the tap's x");
                Pixels(c, 1, "the tap's y");
            }
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            Finger(c);
            Pixels(c, 1, "x");
            Pixels(c, 2, "y");
            break;
        case Kind::Cancel: Finger(c); break;
        case Kind::Swipe:
            // The table lets 4 and 5 arguments through; only 3, or 6 with from in fourth place,
            // are real forms.
            if (a.size() != 3 && !(a.size() == 6 && a[3] == "from")) fail("swipe DX DY SECONDS [from X Y]");
            Pixels(c, 0, "the swipe's DX");
            Pixels(c, 1, "the swipe's DY");
            Ranged(c, 2, "the swipe's duration", 0, RunnerLimits::MaxSwipeSeconds, " seconds", true);
            if (a.size() == 6) {
                Pixels(c, 4, "the swipe's start x");
                Pixels(c, 5, "the swipe's start y");
            }
            break;
        case Kind::Mouse:
            if (a[0] == "move" || a[0] == "click") {
                if (a.size() != 3) fail("mouse " + a[0] + " X Y");
                Pixels(c, 1, "x");
                Pixels(c, 2, "y");
            } else if (a[0] == "down" || a[0] == "up") {
                if (a.size() > 2 || (a.size() == 2 && a[1] != "left" && a[1] != "right"))
                    fail("mouse " + a[0] + " [left|right]");
            } else if (a[0] == "wheel") {
                if (a.size() != 2) fail("mouse wheel NOTCHES");
                Ranged(c, 1, "the wheel's notches", -RunnerLimits::MaxNotches, RunnerLimits::MaxNotches, "");
            } else {
                fail("mouse move|down|up|click|wheel ...");
            }
            break;
        case Kind::Key:
            // A single argument is taken as the key's name whatever it says; names are not
            // compared with known keys here.
            if (a.size() == 2 && a[0] != "down" && a[0] != "up") fail("key [down|up] NAME");
            break;
        case Kind::Clock:
            if (a[0] == "set") {
                // The table fixes two arguments, so the date and time must be quoted together;
                // unquoted, the blank between them makes three and the count check fails.
                if (!DateTime::Parse(a[1])) fail("clock set \"yyyy-MM-dd HH:mm:ss\"");
            } else if (a[0] == "advance") {
                Ranged(c, 1, "the clock's advance", -RunnerLimits::MaxClockMinutes, RunnerLimits::MaxClockMinutes,
                       " minutes");
            } else {
                fail("clock set \"yyyy-MM-dd HH:mm:ss\" | clock advance MINUTES");
            }
            break;
        // The other kinds have no check beyond their argument count; enable's true|false, for one,
        // is not tested while parsing.
        default: break;
    }
}

}  // namespace

std::vector<ScriptCommand> ParseRunnerScript(const std::string& source) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so numbers match the script file.
        ++lineNo;
        // getline leaves the '\r' of a CRLF ending in place, and Tokenise splits only on spaces
        // and tabs, so it would stick to the last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto tokens = Tokenise(line, lineNo);
        if (tokens.empty()) continue;
        auto verb = Verbs().find(tokens[0]);
        if (verb == Verbs().end()) throw ScriptError(lineNo, "unknown command '" + tokens[0] + "'");
        ScriptCommand c;
        c.kind = verb->second.kind;
        c.line = lineNo;
        c.text = line;
        c.args.assign(tokens.begin() + 1, tokens.end());
        if (c.args.size() < verb->second.minArgs || c.args.size() > verb->second.maxArgs) {
            throw ScriptError(lineNo, "'" + tokens[0] + "' takes " + std::to_string(verb->second.minArgs) +
                                          (verb->second.maxArgs != verb->second.minArgs
                                               ? " to " + std::to_string(verb->second.maxArgs)
                                               : std::string()) +
                                          " arguments, got " + std::to_string(c.args.size()));
        }
        CheckShape(c);
        commands.push_back(std::move(c));
    }
    return commands;
}

double ArgNumber(const ScriptCommand& c, std::size_t index) {
    if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
    const std::string& s = c.args[index];
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        throw ScriptError(c.line, "'" + s + "' is not a number");
    }
    // from_chars reads inf and nan as valid numbers, hence the extra test; 1e999 arrives here as
    // out of range.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) {
        throw ScriptError(c.line, "'" + s + "' is not a finite number");
    }
    return value;
}

int ArgInt(const ScriptCommand& c, std::size_t index) {
    // The range check precedes the cast, so 3000000000 throws instead of changing value.
    return static_cast<int>(
        RangedWhole(c, index, "the number", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ArgBool(const ScriptCommand& c, std::size_t index) {
    if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
    const std::string& s = c.args[index];
    if (s == "true" || s == "1" || s == "on") return true;
    if (s == "false" || s == "0" || s == "off") return false;
    throw ScriptError(c.line, "'" + s + "' is not true or false");
}

std::string BoundText(double value) {
    char text[32];
    // Ten significant digits keep larger bounds out of exponent form: 5256000 prints as is, where
    // plain %g gives 5.256e+06.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

bool IsWaitIdle(const ScriptCommand& c) { return c.kind == Kind::Wait && !c.args.empty() && c.args[0] == "idle"; }

// Looks only at the argument count, not at the kind, so check IsWaitIdle first. For a parsed
// command the limit was already tested by CheckShape, and a limit of 0 is refused.
double IdleLimit(const ScriptCommand& c) {
    if (c.args.size() < 2) return RunnerLimits::IdleLimitSeconds;
    return Ranged(c, 1, "the wait idle limit", 0, RunnerLimits::MaxWaitSeconds, " seconds", true);
}

}  // namespace tako
