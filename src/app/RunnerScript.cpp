/*
 * Turns script text into a list of commands and throws at the first bad line, so a caller gets
 * either the whole script or none of it. Each line is split into tokens, its verb gives the kind
 * and the allowed argument count, and CheckShape then test-parses the arguments. Commands keep
 * their arguments as text, and whoever runs them reads the values through the same Arg helpers
 * that the check used. Nothing is executed here.
 */
#include "app/RunnerScript.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace tako {

ScriptError::ScriptError(int lineNo, const std::string& message)
    : std::runtime_error("script line " + std::to_string(lineNo) + ": " + message), line(lineNo) {}

namespace {

using Kind = ScriptCommand::Kind;

// Both bounds are inclusive and leave out the verb itself. They limit only the count; which words
// or numbers are allowed is decided in CheckShape.
struct VerbRule {
  Kind kind;
  std::size_t minArgs;
  std::size_t maxArgs;
};

// Verbs match exactly, in lower case. A new verb needs an entry here, plus a case in CheckShape if
// its arguments must be numbers or fixed words. The range for swipe also admits 4 and 5 arguments,
// which CheckShape then refuses.
const std::unordered_map<std::string, VerbRule>& Verbs() {
  static const std::unordered_map<std::string, VerbRule> verbs = {
      {"wait", {Kind::Wait, 1, 1}},     {"frames", {Kind::Frames, 1, 1}},
      {"tap", {Kind::Tap, 2, 2}},       {"down", {Kind::Down, 3, 3}},
      {"move", {Kind::Move, 3, 3}},     {"up", {Kind::Up, 3, 3}},
      {"cancel", {Kind::Cancel, 1, 1}}, {"swipe", {Kind::Swipe, 3, 6}},
      {"mouse", {Kind::Mouse, 1, 3}},   {"key", {Kind::Key, 1, 2}},
      {"back", {Kind::Back, 0, 0}},     {"click", {Kind::Click, 1, 1}},
      {"expect", {Kind::Expect, 1, 16}}, {"dump", {Kind::Dump, 0, 1}},
      {"screenshot", {Kind::Screenshot, 1, 1}}, {"load", {Kind::Load, 1, 1}},
  };
  return verbs;
}

// Splits on blanks; "double quoted" runs are one token (\" and \\ escape inside quotes).
std::vector<std::string> Tokenise(const std::string& line, int lineNo) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A # starts a comment only where a token would begin: "click A#1" keeps the name whole, while
    // "click A #1" drops the end.
    if (i >= line.size() || line[i] == '#') break;
    std::string token;
    // Quotes are special only at the start of a token, so a"b c" splits into a"b and c". An empty
    // pair "" still yields a token and counts as an argument.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        // i already points past the backslash here. Only a quote or another backslash is
        // unescaped; before any other character the backslash stays in the token.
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
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Runs after the argument count check, which is why a[0] can be read without a size test. The Arg
// helpers are called for their exceptions and most of their results are dropped.
void CheckShape(const ScriptCommand& c, const std::string& verb) {
  const auto& a = c.args;
  auto fail = [&](const std::string& usage) { throw ScriptError(c.line, "expected '" + usage + "'"); };
  switch (c.kind) {
    case Kind::Wait:
      if (ArgNumber(c, 0) < 0) throw ScriptError(c.line, "wait needs a time of 0 or more seconds");
      break;
    case Kind::Frames:
      if (ArgInt(c, 0) < 0) throw ScriptError(c.line, "frames needs a count of 0 or more");
      break;
    case Kind::Tap:
      // After "node" the second argument is an object path and stays unchecked; otherwise both
      // must be coordinates.
      if (a[0] != "node") {
        ArgNumber(c, 0);
        ArgNumber(c, 1);
      }
      break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      ArgInt(c, 0);
      ArgNumber(c, 1);
      ArgNumber(c, 2);
      break;
    case Kind::Cancel:
      ArgInt(c, 0);
      break;
    case Kind::Swipe:
      ArgNumber(c, 0);
      ArgNumber(c, 1);
      if (ArgNumber(c, 2) <= 0) throw ScriptError(c.line, "swipe needs a duration above 0 seconds");
      // Three arguments pass, and six pass only with "from" in fourth place; "swipe 10 0 1 5 5"
      // has five and fails.
      if (a.size() != 3 && !(a.size() == 6 && a[3] == "from")) fail("swipe DX DY SECONDS [from X Y]");
      if (a.size() == 6) {
        ArgNumber(c, 4);
        ArgNumber(c, 5);
      }
      break;
    case Kind::Mouse:
      if (a[0] == "move" || a[0] == "click") {
        if (a.size() != 3) fail("mouse " + a[0] + " X Y");
        ArgNumber(c, 1);
        ArgNumber(c, 2);
      } else if (a[0] == "down" || a[0] == "up") {
        if (a.size() > 2 || (a.size() == 2 && a[1] != "left" && a[1] != "right")) fail("mouse " + a[0] + " [left|right]");
      } else if (a[0] == "wheel") {
        if (a.size() != 2) fail("mouse wheel NOTCHES");
        ArgNumber(c, 1);
      } else {
        fail("mouse move|down|up|click|wheel ...");
      }
      break;
    case Kind::Key:
      // A single argument is taken as the key name whatever it is; only the two-argument form
      // needs a direction first.
      if (a.size() == 2 && a[0] != "down" && a[0] != "up") fail("key [down|up] NAME");
      break;
    default:
      break;
  }
  (void)verb;
}

}  // namespace

std::vector<ScriptCommand> ParseRunnerScript(const std::string& source) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(source);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so reported numbers match the file.
    ++lineNo;
    // Removes the carriage return of CRLF files. Otherwise it would stick to the last argument,
    // and "wait 5" would fail as a number.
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
    // Must follow the count check, because CheckShape indexes the arguments directly.
    CheckShape(c, tokens[0]);
    commands.push_back(std::move(c));
  }
  return commands;
}

// The index is zero-based but the message counts from one. Trailing characters, "inf" and "nan"
// are refused.
double ArgNumber(const ScriptCommand& c, std::size_t index) {
  if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
  const std::string& s = c.args[index];
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    throw ScriptError(c.line, "'" + s + "' is not a number");
  }
  return value;
}

// "3.0" is refused because parsing stops at the dot, and a value outside the range of int gives
// the same error.
int ArgInt(const ScriptCommand& c, std::size_t index) {
  if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
  const std::string& s = c.args[index];
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) throw ScriptError(c.line, "'" + s + "' is not a whole number");
  return value;
}

// Accepts more spellings than the true and false of the fact arguments, but still only in lower
// case.
bool ArgBool(const ScriptCommand& c, std::size_t index) {
  if (index >= c.args.size()) throw ScriptError(c.line, "missing argument " + std::to_string(index + 1));
  const std::string& s = c.args[index];
  if (s == "true" || s == "1" || s == "on") return true;
  if (s == "false" || s == "0" || s == "off") return false;
  throw ScriptError(c.line, "'" + s + "' is not true or false");
}

}  // namespace tako
