/*
 * Turns the text of a level file into a LevelDescription. ParseLevelText yields a tree of
 * TextValue nodes, and ReadLevelDescription walks it in a fixed order: header fields, view,
 * camera, music, grids, cell flags, sequences, then elements. The readers append to one shared
 * LevelDescription, and the small parsers below them turn single values into numbers, cells, faces
 * and node addresses. The first problem found ends the reading with a LevelError that carries the
 * file and a line. The level number has to be set before the elements are read, because an end
 * button depends on it. References by name, such as a block's switch or a trigger's sequence, are
 * stored as text and not looked up here.
 */
#include "LevelDescription.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace tako::levelc {

std::string WorldName(World world) { return world == World::Outside ? "outside" : "inside"; }

// The words are the ones FaceOf accepts, so a printed address can be pasted back into a level
// file. Change a word in both places or in neither.
std::string FaceName(Face face) {
    switch (face) {
        case Face::Top: return "top";
        case Face::Floor: return "floor";
        case Face::WX: return "wx";
        case Face::WZ: return "wz";
        case Face::Corner: return "corner";
        case Face::InCorner: return "incorner";
        case Face::OutCorner: return "outcorner";
    }
    // Reached only when the value matches none of the cases above.
    return "?";
}

std::string CellText(const Cell& c) {
    std::string text = "(";
    text += std::to_string(c.x);
    text += ',';
    text += std::to_string(c.y);
    text += ',';
    text += std::to_string(c.z);
    text += ')';
    return text;
}

// Gives the form ParseNodeAddress reads, for example "outside (1,0,2) top".
std::string AddressText(const NodeAddress& a) { return WorldName(a.world) + " " + CellText(a.cell) + " " + FaceName(a.face); }

namespace {

// Because this does not return, callers may dereference a pointer or an optional right after
// testing it, and ParseBool can end without a return value. Keep the throw if the reporting
// changes.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& problem) {
    throw LevelError(file, line, problem);
}

std::optional<World> WorldOf(const std::string& word) {
    if (word == "outside") return World::Outside;
    if (word == "inside") return World::Inside;
    return std::nullopt;
}

// The world decides which faces exist: wx, wz and corner belong to both, top and incorner to
// outside, floor and outcorner to inside. A pair that does not fit gives nullopt, so code that
// holds a parsed Face can rely on it matching its world.
std::optional<Face> FaceOf(const std::string& word, World world) {
    if (word == "wx") return Face::WX;
    if (word == "wz") return Face::WZ;
    if (word == "corner") return Face::Corner;
    if (word == "incorner" && world == World::Outside) return Face::InCorner;
    if (word == "outcorner" && world == World::Inside) return Face::OutCorner;
    if (word == "top" && world == World::Outside) return Face::Top;
    if (word == "floor" && world == World::Inside) return Face::Floor;
    return std::nullopt;
}

// Base 10 is fixed, so "010" is ten and not octal. The parse has to reach the end of the text,
// which turns away "3x" and "1.5".
int ParseInt(const std::string& text, const std::string& file, int line, const std::string& what) {
    if (text.empty()) Fail(file, line, what + " is empty");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The limits also make the cast below lossless. A number too long for a long is clamped by
    // strtol to the largest or smallest long, which falls outside the limits and fails here as
    // well.
    if (*end != '\0' || v < -100000 || v > 100000) Fail(file, line, what + " must be a whole number, got \"" + text + "\"");
    return static_cast<int>(v);
}

float ParseFloat(const std::string& text, const std::string& file, int line, const std::string& what) {
    if (text.empty()) Fail(file, line, what + " is empty");
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof accepts "inf" and "nan" and turns an overflow such as "1e50" into infinity, so
    // reaching the end of the text is not enough and the value must be finite too.
    if (*end != '\0' || !std::isfinite(v)) Fail(file, line, what + " must be a number, got \"" + text + "\"");
    return v;
}

// Returns a reference into the tree, so it is valid only while the TextValue lives. Code that
// keeps the text in the description copies it.
const std::string& Scalar(const TextValue& v, const std::string& file, const std::string& what) {
    if (!v.IsScalar()) Fail(file, v.line, what + " must be a single value");
    return v.scalar;
}

// Takes exactly the lower-case words; "True", "yes" and "1" are refused.
bool ParseBool(const TextValue& v, const std::string& file, const std::string& what) {
    const std::string& s = Scalar(v, file, what);
    if (s == "true") return true;
    if (s == "false") return false;
    Fail(file, v.line, what + " must be true or false, got \"" + s + "\"");
}

// Catches misspelt options, which would otherwise be ignored while a default took their place. An
// empty allowed set means that no key is accepted, which is how elements without options are
// checked.
void OnlyKeys(const TextValue& map, const std::set<std::string>& allowed, const std::string& file,
              const std::string& where) {
    for (const auto& [key, value] : map.entries) {
        if (allowed.count(key) == 0) Fail(file, value.line, "unknown key \"" + key + "\" in " + where);
    }
}

// "(x,y,z)" -> cell
Cell ParseCell(const std::string& text, const std::string& file, int line) {
    // The size test comes first because front() and back() need a non-empty string, and it also
    // keeps the substr length below from wrapping around.
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        Fail(file, line, "expected a cell \"(x,y,z)\", got \"" + text + "\"");
    }
    std::vector<int> v;
    std::stringstream ss(text.substr(1, text.size() - 2));
    std::string part;
    // Blanks around a coordinate are dropped before parsing, so "(1, 0, 2)" gives 1, 0 and 2. An
    // empty part, as in "(1,,2)", is reported by ParseInt, and "()" yields no parts and fails the
    // count below.
    while (std::getline(ss, part, ',')) {
        std::string t;
        for (char c : part) {
            if (!std::isspace(static_cast<unsigned char>(c))) t += c;
        }
        v.push_back(ParseInt(t, file, line, "a cell coordinate"));
    }
    if (v.size() != 3) Fail(file, line, "a cell needs three coordinates, got \"" + text + "\"");
    // The same 0..40 bounds hold for the grid in ReadGrid, so a cell named in an address can
    // always be drawn there. Change the two together.
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] > 40 || v[1] > 40 || v[2] > 40) {
        Fail(file, line, "cell coordinates run 0..40, got \"" + text + "\"");
    }
    return {v[0], v[1], v[2]};
}

// Splits "outside (1,2,3) top" into words, keeping "(...)" as one word.
std::vector<std::string> Words(const std::string& text) {
    // Blanks split words only at parenthesis depth 0, so "outside (1, 0, 2) top" gives three
    // words. Runs of blanks produce no empty words. An unclosed "(" swallows the rest of the text
    // into one word, which the caller's word count or ParseCell then rejects.
    std::vector<std::string> words;
    std::string cur;
    int paren = 0;
    for (char c : text) {
        if (c == '(') ++paren;
        if (c == ')') --paren;
        if (paren == 0 && std::isspace(static_cast<unsigned char>(c))) {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last word usually has no blank after it, so the loop has not stored it yet.
    if (!cur.empty()) words.push_back(cur);
    return words;
}

// Each layer key gives y, each row of its text gives z and each column gives x, all counted from
// 0. Layer y1 with the rows "#.#" and ".#" adds the cells (0,1,0), (2,1,0) and (1,1,1). Rows may
// differ in length; whatever lies past the end of a short row is empty.
void ReadGrid(LevelDescription& d, World world, const TextValue& grid) {
    const std::string& file = d.file;
    if (!grid.IsMap()) Fail(file, grid.line, WorldName(world) + " must list layers \"y0: |\", \"y1: |\", ...");
    std::set<int> seen;
    for (const auto& [key, layer] : grid.entries) {
        if (key.size() < 2 || key[0] != 'y') Fail(file, layer.line, "a layer is named y0, y1, ...; got \"" + key + "\"");
        const int y = ParseInt(key.substr(1), file, layer.line, "the layer number");
        if (y < 0 || y > 40) Fail(file, layer.line, "layer " + key + " is out of range 0..40");
        // Compares the parsed number and not the key, so "y1" and "y01" count as the same layer.
        // With each layer taken once, no cell can be added twice.
        if (!seen.insert(y).second) Fail(file, layer.line, "layer " + key + " is given twice");
        if (!layer.IsScalar() || layer.scalar.empty()) Fail(file, layer.line, "layer " + key + " needs grid rows after \"|\"");
        std::stringstream ss(layer.scalar);
        std::string row;
        int z = 0;
        while (std::getline(ss, row)) {
            // Tested before the row is used, so rows z = 0 to 40 pass and the 42nd line fails.
            if (z > 40) Fail(file, layer.line, "layer " + key + " has more than 41 rows");
            if (row.size() > 41) Fail(file, layer.line + 1 + z, "a grid row has more than 41 columns");
            for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                const char c = row[static_cast<std::size_t>(x)];
                if (c == '#') {
                    d.cells[world].push_back({x, y, z});
                } else if (c != '.') {
                    Fail(file, layer.line + 1 + z, "grid rows hold only '#' (cell) and '.' (empty), got '" + std::string(1, c) + "'");
                }
            }
            ++z;
        }
    }
}

// An address with an optional trailing "{...}" of options.
NodeAddress AddressWithOptions(const TextValue& v, const std::string& file, TextValue& options) {
    // Splits the text at the first "{": the part before it is the address, the rest goes to
    // ParseFlowValue as the options. Without a brace, options comes back as an empty map, so
    // callers can use Find and OnlyKeys on it in both cases.
    const std::string& s = Scalar(v, file, "a node address");
    const std::size_t brace = s.find('{');
    options = TextValue{};
    options.kind = TextValue::Kind::Map;
    options.line = v.line;
    if (brace == std::string::npos) return ParseNodeAddress(s, file, v.line);
    options = ParseFlowValue(s.substr(brace), file, v.line);
    if (!options.IsMap()) Fail(file, v.line, "options after a node address are written \"{key: value}\"");
    std::string head = s.substr(0, brace);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return ParseNodeAddress(head, file, v.line);
}

// "hint: {kind: tap, at: <node>}" or "hint: {kind: turn}".
HintElement ReadHint(const TextValue& value, const std::string& file) {
    // A tap hint must name a node and a turn hint must not, so "at" is looked up for both kinds
    // before the kind decides whether its presence or its absence is the problem.
    if (!value.IsMap()) Fail(file, value.line, "hint is written \"{kind: tap, at: <node>}\" or \"{kind: turn}\"");
    OnlyKeys(value, {"kind", "at"}, file, "hint");
    HintElement h;
    h.line = value.line;
    const TextValue* kind = value.Find("kind");
    if (kind == nullptr) Fail(file, value.line, "hint needs \"kind: tap\" or \"kind: turn\"");
    const std::string& k = Scalar(*kind, file, "kind");
    if (k == "tap") {
        h.kind = HintElement::Kind::Tap;
    } else if (k == "turn") {
        h.kind = HintElement::Kind::Turn;
    } else {
        Fail(file, value.line, "a hint's kind is tap or turn, got \"" + k + "\"");
    }
    const TextValue* at = value.Find("at");
    if (h.kind == HintElement::Kind::Tap) {
        if (at == nullptr) Fail(file, value.line, "a tap hint needs \"at: <node>\"");
        h.at = ParseNodeAddress(Scalar(*at, file, "at"), file, value.line);
    } else if (at != nullptr) {
        Fail(file, value.line, "a turn hint stands on no node: it takes no \"at\"");
    }
    return h;
}

// Dispatches on the key of each entry. A kind may appear many times, since each entry is handled
// on its own and appended to the list of its kind; start is the exception. d.level must already be
// set, because the end button branch reads it.
void ReadElements(LevelDescription& d, const TextValue& elements) {
    const std::string& file = d.file;
    if (!elements.IsMap()) Fail(file, elements.line, "elements must be a list of \"kind: ...\" lines");
    // Kinds of the mechanics whose pieces the compiler does not place yet.
    static const std::set<std::string> later{"cage", "lizard", "teleport", "onnode"};
    // The limited character set keeps '/' and blanks out of names. Popup names become part of a
    // scene path such as "Popups/Popup_hello", where a slash would read as one more level, and a
    // step refers to its object as "popup hello", where a blank separates the words.
    const auto name = [&](const TextValue& map, const char* what) {
        const TextValue* n = map.Find("name");
        if (n == nullptr) Fail(file, map.line, std::string(what) + " needs a \"name\"");
        const std::string& text = Scalar(*n, file, "name");
        if (text.empty() || text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos) {
            Fail(file, map.line, std::string(what) + " names are letters, digits and '_', got \"" + text + "\"");
        }
        return text;
    };
    // The address takes the line of the element's map, so problems in it are reported at the
    // element.
    const auto address = [&](const TextValue& map, const char* key, const char* what) {
        const TextValue* a = map.Find(key);
        if (a == nullptr) Fail(file, map.line, std::string(what) + " needs \"" + key + ": <node>\"");
        return ParseNodeAddress(Scalar(*a, file, key), file, map.line);
    };
    for (const auto& [kind, value] : elements.entries) {
        TextValue options;
        if (kind == "start") {
            if (d.start) Fail(file, value.line, "a level has exactly one start");
            d.start = AddressWithOptions(value, file, options);
            OnlyKeys(options, {}, file, "start");
        } else if (kind == "endbutton") {
            EndButtonElement e;
            e.at = AddressWithOptions(value, file, options);
            // Tested ahead of OnlyKeys so that the author of a level gets the reason and not just
            // "unknown key".
            if (options.Find("endLevel") != nullptr) {
                Fail(file, value.line, "endbutton takes no endLevel: the door opens after the last level of a chapter "
                                       "(level 6) and only there");
            }
            OnlyKeys(options, {}, file, "endbutton");
            // The level-complete door has one light per level of the chapter; the last level lights the sixth
            // and opens the door, the others light theirs and leave through the button.
            e.endLevel = d.level == 6;
            d.endButtons.push_back(e);
        } else if (kind == "exit") {
            d.exits.push_back(AddressWithOptions(value, file, options));
            OnlyKeys(options, {}, file, "exit");
        } else if (kind == "link") {
            if (!value.IsMap()) Fail(file, value.line, "link is written \"{from: <node>, to: <node>}\"");
            OnlyKeys(value, {"from", "to"}, file, "link");
            const TextValue* from = value.Find("from");
            const TextValue* to = value.Find("to");
            if (from == nullptr || to == nullptr) Fail(file, value.line, "link needs both \"from\" and \"to\"");
            IllusionLink link{ParseNodeAddress(Scalar(*from, file, "from"), file, value.line),
                              ParseNodeAddress(Scalar(*to, file, "to"), file, value.line), value.line};
            // Both addresses are parsed by now, so each is known to be valid for its own world;
            // only the pair remains to be compared.
            if (link.from.world != link.to.world) Fail(file, value.line, "a link joins two nodes of one world");
            d.links.push_back(link);
        } else if (kind == "friend") {
            if (!value.IsMap()) Fail(file, value.line, "friend is written \"{name: Ika, at: <node>}\"");
            OnlyKeys(value, {"name", "at"}, file, "friend");
            // The values in braces are evaluated from left to right, so a missing name is reported
            // before a missing node. They fill the members by position, which ties this line to
            // the order in which the struct declares them.
            d.friends.push_back({name(value, "a friend"), address(value, "at", "friend"), value.line});
        } else if (kind == "conductor") {
            if (!value.IsMap()) Fail(file, value.line, "conductor is written \"{name: Spin, at: <node>, bend: None}\"");
            OnlyKeys(value, {"name", "at", "bend"}, file, "conductor");
            ConductorElement c{name(value, "a conductor"), address(value, "at", "conductor"), "None", value.line};
            if (const TextValue* b = value.Find("bend")) c.bend = Scalar(*b, file, "bend");
            static const std::set<std::string> bends{"None", "LeftIn", "LeftOut", "RightIn", "RightOut"};
            if (bends.count(c.bend) == 0) Fail(file, value.line, "a conductor's bend is None, LeftIn, LeftOut, RightIn or RightOut");
            // Testing the face alone is enough: FaceOf gives Top only for the outside world and
            // Floor only for the inside one.
            if (c.at.face != Face::Top && c.at.face != Face::Floor) {
                Fail(file, value.line, "a conductor stands on the ground: its node is a top (outside) or a floor (inside)");
            }
            d.conductors.push_back(c);
        } else if (kind == "popup") {
            if (!value.IsMap()) Fail(file, value.line, "popup is written \"{name: hello, over: <node>, run: <sequence>}\"");
            OnlyKeys(value, {"name", "over", "run", "hidden"}, file, "popup");
            // Without "run" the sequence name stays empty, and without "hidden" the popup is not
            // hidden.
            PopupElement p{name(value, "a popup"), address(value, "over", "popup"), "", false, value.line};
            if (const TextValue* r = value.Find("run")) p.run = Scalar(*r, file, "run");
            if (const TextValue* h = value.Find("hidden")) p.hidden = ParseBool(*h, file, "hidden");
            d.popups.push_back(p);
        } else if (kind == "trigger") {
            if (!value.IsMap()) Fail(file, value.line, "trigger is written \"{box: <node>, enter: <sequence>, count: 1}\"");
            OnlyKeys(value, {"box", "tag", "enter", "exit", "count", "exitCount"}, file, "trigger");
            TriggerElement t;
            t.box = address(value, "box", "trigger");
            t.line = value.line;
            // Keys that are not given leave the defaults of TriggerElement in place, so the checks
            // below run on the final values whether they came from the file or not.
            if (const TextValue* v = value.Find("tag")) t.tag = Scalar(*v, file, "tag");
            if (const TextValue* v = value.Find("enter")) t.enter = Scalar(*v, file, "enter");
            if (const TextValue* v = value.Find("exit")) t.exit = Scalar(*v, file, "exit");
            if (const TextValue* v = value.Find("count")) t.enterCount = ParseInt(Scalar(*v, file, "count"), file, v->line, "count");
            if (const TextValue* v = value.Find("exitCount")) t.exitCount = ParseInt(Scalar(*v, file, "exitCount"), file, v->line, "exitCount");
            if (t.enter.empty() && t.exit.empty()) Fail(file, value.line, "a trigger runs an \"enter\" or an \"exit\" sequence");
            // -1 stands for unlimited, so it is the lowest value let through; -2 fails.
            if (t.enterCount < -1 || t.exitCount < -1) Fail(file, value.line, "a trigger's count is -1 (unlimited) or more");
            d.triggers.push_back(t);
        } else if (kind == "obstacle") {
            if (!value.IsMap()) Fail(file, value.line, "obstacle is written \"{at: <node>, type: ALL, units: 1}\"");
            OnlyKeys(value, {"at", "type", "units"}, file, "obstacle");
            // Starts from type ALL and one unit, which the two optional keys below may replace.
            ObstacleElement o{address(value, "at", "obstacle"), "ALL", 1, value.line};
            if (const TextValue* v = value.Find("type")) o.type = Scalar(*v, file, "type");
            if (o.type != "ALL" && o.type != "TYPE1" && o.type != "TYPE2" && o.type != "TYPE3") {
                Fail(file, value.line, "an obstacle's type is ALL, TYPE1, TYPE2 or TYPE3, got \"" + o.type + "\"");
            }
            if (const TextValue* v = value.Find("units")) o.units = ParseInt(Scalar(*v, file, "units"), file, v->line, "units");
            if (o.units < 1 || o.units > 9) Fail(file, value.line, "an obstacle moves 1..9 cube units");
            d.obstacles.push_back(o);
        } else if (kind == "switch") {
            if (!value.IsMap()) Fail(file, value.line, "switch is written \"{name: s1, at: <node>}\"");
            OnlyKeys(value, {"name", "at"}, file, "switch");
            d.switches.push_back({name(value, "a switch"), address(value, "at", "switch"), value.line});
        } else if (kind == "block") {
            if (!value.IsMap()) Fail(file, value.line, "block is written \"{switch: s1, left: <node>, right: <node>}\"");
            OnlyKeys(value, {"switch", "left", "right"}, file, "block");
            const TextValue* owner = value.Find("switch");
            if (owner == nullptr) Fail(file, value.line, "block needs \"switch: <name>\"");
            // The switch is kept by name only, so a block may be listed before the switch it
            // belongs to.
            BlockElement b{Scalar(*owner, file, "switch"), address(value, "left", "block"), address(value, "right", "block"), value.line};
            if (b.left.world != b.right.world) Fail(file, value.line, "a block lies across two nodes of one world");
            d.blocks.push_back(b);
        } else if (kind == "hint") {
            d.hints.push_back(ReadHint(value, file));
        } else if (later.count(kind) != 0) {
            // These kinds are recognised but refused, with a different message from a misspelt
            // kind, so a level author can tell the two apart.
            Fail(file, value.line, "element \"" + kind + "\" is not supported by the level compiler yet");
        } else {
            Fail(file, value.line, "unknown element \"" + kind + "\"");
        }
    }
}

// "%g" gives the short form without trailing zeros: 2.5 becomes "2.5", 3 becomes "3", and the
// float nearest to 0.1 becomes "0.1".
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The kinds a level file can script, each with its options.
void ReadStep(SequenceStep& step, const TextValue& item, const std::string& file) {
    // The caller sets step.kind and step.line first. The branch for the kind then chooses the
    // type, fills the fields and adds the option names it accepts to keys. To add a kind, add a
    // branch, list its options in keys and extend the message for unknown steps.
    const int line = step.line;
    auto& f = step.fields;
    // A missing key gives the fallback, while a key that is present with a bad value is an error
    // and never falls back. The flag helper below works the same way.
    const auto number = [&](const char* key, float otherwise) {
        const TextValue* v = item.Find(key);
        return v != nullptr ? ParseFloat(Scalar(*v, file, key), file, line, key) : otherwise;
    };
    const auto flag = [&](const char* key, bool otherwise) {
        const TextValue* v = item.Find(key);
        return v != nullptr ? ParseBool(*v, file, key) : otherwise;
    };
    // A missing key and an empty value both give an empty string, so the branches test for empty()
    // and treat the two alike.
    const auto text = [&](const char* key) {
        const TextValue* v = item.Find(key);
        return v != nullptr ? Scalar(*v, file, key) : std::string();
    };
    // Stores the whole reference, for example "popup hello", together with the name of the field
    // it is meant for. Whether such an object exists is not checked at this point.
    const auto target = [&](const char* field) {
        step.targetField = field;
        step.target = text("object");
        if (step.target.empty()) Fail(file, line, "step \"" + step.kind + "\" needs \"object: popup|friend <name>\"");
    };
    const auto direction = [&](const char* key) {
        const float d = number(key, 0.0f);
        // Comparing floats exactly is sound here, since 0, 1 and -1 have exact representations.
        // "1.0" is accepted as well as "1", and a missing key gives 0.
        if (d != 0.0f && d != 1.0f && d != -1.0f) Fail(file, line, std::string(key) + " is 1, -1 or 0");
        return static_cast<int>(d);
    };
    const std::string& k = step.kind;
    // "do" and "when" belong to all kinds; ReadSequences reads both of them, not this function.
    std::set<std::string> keys{"do", "when"};
    if (k == "show" || k == "hide") {
        keys.insert("object");
        step.type = "GameObectEventObject";
        target("_toggleObject");
        // Show and hide are one event type and differ only in this value.
        f["_toggleValue"] = k == "show";
    } else if (k == "animate") {
        keys.insert({"object", "trigger", "bool", "value", "until"});
        step.type = "AnimationEventObject";
        target("_targetAnimator");
        f["_animatorTriggerParameterName"] = text("trigger");
        f["_animatorBoolParameterName"] = text("bool");
        f["_animatorBoolParameter"] = flag("value", true);
        f["_destStateName"] = text("until");
        // One of the two is enough, and both may be given. The value for the bool defaults to
        // true, so it only has to be written to clear the parameter.
        if (text("trigger").empty() && text("bool").empty()) Fail(file, line, "step \"animate\" sets a \"trigger\" or a \"bool\"");
    } else if (k == "camera") {
        keys.insert({"zoom", "duration", "track"});
        step.type = "CameraTrackerEventObject";
        // -1 marks a zoom or duration that was not given, and the range check below lets exactly
        // that value through. A zoom of 20 passes, 40 fails, and leaving the key out gives -1 and
        // passes.
        f["NewZoomToSize"] = number("zoom", -1.0f);
        f["NewZoomDuration"] = number("duration", -1.0f);
        const std::string track = text("track").empty() ? "selected" : text("track");
        if (track != "selected" && track != "none") Fail(file, line, "camera track is \"selected\" or \"none\"");
        // The one word drives both flags: "selected", which is also the default, sets them and
        // "none" clears them.
        f["NewIsTrackObject"] = track == "selected";
        f["NewIsTrackCurrentSelected"] = track == "selected";
        const float zoom = number("zoom", -1.0f);
        if (zoom != -1.0f && (zoom < 12.5f || zoom > 35.0f)) Fail(file, line, "camera zoom must lie in 12.5..35");
    } else if (k == "walk") {
        keys.insert({"tako", "can", "both"});
        step.type = "TakoEventObject";
        step.targetField = "Tako";
        // The word is joined to "tako " first and the result is checked, so "inside" becomes "tako
        // inside", a missing key becomes "tako outside", and anything else fails on the next line.
        step.target = "tako " + (text("tako").empty() ? std::string("outside") : text("tako"));
        if (step.target != "tako outside" && step.target != "tako inside") Fail(file, line, "walk's tako is outside or inside");
        f["CanWalk"] = flag("can", true);
        f["ApplyToOther"] = flag("both", true);
    } else if (k == "slide") {
        keys.insert({"dir", "speed", "time", "lock"});
        step.type = "SlideEventObject";
        f["SlideTime"] = number("time", 0.1f);
        f["Direction"] = direction("dir");
        f["SliderSpeed"] = number("speed", 0.0f);
        f["IsLockSwipe"] = flag("lock", false);
    } else if (k == "slideto") {
        keys.insert({"position", "dir", "factor", "smaller", "bigger", "lock"});
        step.type = "SlideByPositionEvent";
        f["TargetSliderPosition"] = number("position", 0.0f);
        f["Direction"] = direction("dir");
        f["SpeedFactor"] = number("factor", 0.0f);
        f["AllowTriggerIfSmallerThanTargetPosition"] = flag("smaller", false);
        f["AllowTriggerIfBiggerThanTargetPosition"] = flag("bigger", false);
        f["IsLockSwipe"] = flag("lock", false);
    } else if (k == "rotate") {
        // Takes no options of its own, so a key other than "do" and "when" is refused at the end.
        step.type = "RotateEventObject";
    } else if (k == "pause") {
        // The marker step, which changes nothing, followed by the wait.
        keys.insert("seconds");
        step.type = "RotateEventObject";
        // The fallback of -1 sends a missing "seconds" into the same check as zero and negative
        // values.
        const float seconds = number("seconds", -1.0f);
        if (seconds <= 0.0f) Fail(file, line, "step \"pause\" needs \"seconds\" above 0");
        // The wait is carried by the step's delay and not by a field: "seconds: 2.5" ends up as
        // when = "2.5".
        step.when = Number(seconds);
    } else if (k == "obstacles") {
        keys.insert("type");
        step.type = "NodeObstacleEventObject";
        const std::string type = text("type").empty() ? std::string("ALL") : text("type");
        if (type != "ALL" && type != "TYPE1" && type != "TYPE2" && type != "TYPE3") {
            Fail(file, line, "step \"obstacles\" takes type ALL, TYPE1, TYPE2 or TYPE3");
        }
        f["_activationType"] = type;
    } else if (k == "teleport" || k == "cages" || k == "lizard") {
        Fail(file, line, "step \"" + k + "\" is not supported by the level compiler yet (its pieces cannot be placed)");
    } else {
        Fail(file, line, "unknown step \"" + k + "\" (show, hide, animate, camera, walk, slide, slideto, rotate, pause, obstacles)");
    }
    // Runs last because the accepted keys depend on the kind. A bad value is therefore reported
    // before an unknown key of the same step.
    OnlyKeys(item, keys, file, "step \"" + k + "\"");
}

// "sequences:" maps a name to a list of steps, each "{do: <kind>, ..., when: queued|now|<seconds>}".
void ReadSequences(LevelDescription& d, const TextValue& sequences) {
    // Steps are appended in the order in which the file lists them. An empty list is accepted and
    // gives a sequence without steps.
    const std::string& file = d.file;
    if (!sequences.IsMap()) Fail(file, sequences.line, "sequences lists \"<name>: [{do: ...}, ...]\" lines");
    for (const auto& [name, value] : sequences.entries) {
        if (!value.IsList()) Fail(file, value.line, "sequence \"" + name + "\" is a list of steps: [{do: show, object: popup hello}]");
        // Triggers and popups refer to a sequence by name alone, so a name must stand for one
        // sequence.
        for (const Sequence& s : d.sequences) {
            if (s.name == name) Fail(file, value.line, "sequence \"" + name + "\" is given twice");
        }
        Sequence sequence{name, {}, value.line};
        for (const TextValue& item : value.items) {
            if (!item.IsMap()) Fail(file, value.line, "a step of \"" + name + "\" is written \"{do: <kind>, ...}\"");
            const TextValue* kind = item.Find("do");
            if (kind == nullptr) Fail(file, value.line, "a step of \"" + name + "\" needs \"do: <kind>\"");
            SequenceStep step;
            step.kind = Scalar(*kind, file, "do");
            step.line = item.line != 0 ? item.line : value.line;
            ReadStep(step, item, file);
            // ReadStep has already put the seconds of a pause into step.when, and reading "when"
            // here would overwrite them. For other kinds a missing key leaves the default of
            // SequenceStep.
            if (const TextValue* w = item.Find("when"); w != nullptr && step.kind != "pause") {
                step.when = Scalar(*w, file, "when");
                if (step.when != "queued" && step.when != "now") {
                    // The number is parsed only to check it. The step keeps the text as written,
                    // so step.when holds "queued", "now" or a delay such as "0.5".
                    const float delay = ParseFloat(step.when, file, step.line, "when");
                    if (delay < 0) Fail(file, step.line, "a step's delay is not negative");
                }
            }
            sequence.steps.push_back(step);
        }
        d.sequences.push_back(sequence);
    }
}

// Here the key carries data: "outside (1,0,2)" names the world and the cell, and the value holds
// the flags for it.
void ReadCells(LevelDescription& d, const TextValue& cells) {
    const std::string& file = d.file;
    if (!cells.IsMap()) Fail(file, cells.line, "cells must list \"<world> (x,y,z): {flags}\" lines");
    for (const auto& [key, value] : cells.entries) {
        const auto words = Words(key);
        if (words.size() != 2) Fail(file, value.line, "a cell is written \"outside|inside (x,y,z)\", got \"" + key + "\"");
        const auto world = WorldOf(words[0]);
        if (!world) Fail(file, value.line, "unknown world \"" + words[0] + "\" (outside or inside)");
        const Cell cell = ParseCell(words[1], file, value.line);
        if (!value.IsMap()) Fail(file, value.line, "cell flags are written \"{movable: 0, nonodes: [wx]}\"");
        OnlyKeys(value, {"movable", "nonodes"}, file, "cell flags");
        CellFlags flags;
        flags.line = value.line;
        if (const TextValue* m = value.Find("movable")) {
            flags.movable = ParseInt(Scalar(*m, file, "movable"), file, value.line, "movable");
            // movable is an optional, so index 0 differs from a cell for which no index was given.
            if (*flags.movable < 0 || *flags.movable > 99) Fail(file, value.line, "movable index must be 0..99");
        }
        if (const TextValue* n = value.Find("nonodes")) {
            if (!n->IsList()) Fail(file, value.line, "nonodes is a list: [top, wx]");
            for (const TextValue& f : n->items) {
                // The face is checked against the world of this cell, so "top" is refused for an
                // inside cell and "floor" for an outside one.
                const auto face = FaceOf(Scalar(f, file, "a face"), *world);
                if (!face) Fail(file, value.line, "unknown face \"" + f.scalar + "\" for the " + words[0] + " world");
                flags.noNodes.push_back(*face);
            }
        }
        // The map is keyed by the parsed world and cell, so "outside (1,0,2)" and "outside (1, 0,
        // 2)" count as the same cell even though their texts differ.
        if (!d.flags.emplace(std::make_pair(*world, cell), flags).second) {
            Fail(file, value.line, "cell \"" + key + "\" is given twice");
        }
    }
}

bool IsLevelName(const std::string& name) {
    // The length test makes the three digit positions, 5 to 7, valid to read below; rfind with
    // position 0 tests the prefix only.
    if (name.size() != 8 || name.rfind("Level", 0) != 0) return false;
    for (std::size_t i = 5; i < 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

}  // namespace

// Reads the world first, because it decides which face words are valid. "inside (2,0,1) floor"
// gives the inside world, cell (2,0,1) and Face::Floor, while the same text with "top" fails. The
// given line is kept in the address for later messages.
NodeAddress ParseNodeAddress(const std::string& text, const std::string& file, int line) {
    const auto words = Words(text);
    if (words.size() != 3) Fail(file, line, "a node is written \"outside|inside (x,y,z) face\", got \"" + text + "\"");
    NodeAddress a;
    a.line = line;
    const auto world = WorldOf(words[0]);
    if (!world) Fail(file, line, "unknown world \"" + words[0] + "\" (outside or inside)");
    a.world = *world;
    a.cell = ParseCell(words[1], file, line);
    const auto face = FaceOf(words[2], a.world);
    if (!face) {
        Fail(file, line, "unknown face \"" + words[2] + "\" for the " + words[0] + " world (" +
                             (a.world == World::Outside ? "top, wx, wz, corner, incorner" : "floor, wx, wz, corner, outcorner") + ")");
    }
    a.face = *face;
    return a;
}

LevelDescription ReadLevelDescription(const std::string& text, const std::string& file) {
    // The tree must outlive the reading below, which works with references and pointers into it.
    // What the description needs from it is copied.
    const TextValue root = ParseLevelText(text, file);
    LevelDescription d;
    d.file = file;
    OnlyKeys(root, {"name", "chapter", "level", "target", "note", "view", "camera", "music", "outside", "inside",
                    "cells", "elements", "sequences"},
             file, "a level file");
    std::set<std::string> seen;
    for (const auto& [key, value] : root.entries) {
        // Entries may hold the same key several times, which elements relies on for repeated
        // kinds. At the top level a second "chapter:" or "outside:" would be ambiguous, so it is
        // refused before the lookups start.
        if (!seen.insert(key).second) Fail(file, value.line, "\"" + key + "\" is given twice");
        // The tree is gone once this function returns, so the lines of the top-level keys are kept
        // in the description.
        d.keyLines[key] = value.line;
    }
    const auto required = [&](const char* key) -> const TextValue& {
        const TextValue* v = root.Find(key);
        if (v == nullptr) Fail(file, 1, std::string("the level needs \"") + key + ":\"");
        return *v;
    };
    const TextValue& name = required("name");
    d.name = Scalar(name, file, "name");
    // Must come before the number is compared, since that step reads the digits from position 5
    // on.
    if (!IsLevelName(d.name)) Fail(file, name.line, "a level is named \"Level\" and three digits, got \"" + d.name + "\"");
    const TextValue& chapter = required("chapter");
    d.chapter = ParseInt(Scalar(chapter, file, "chapter"), file, chapter.line, "chapter");
    if (d.chapter < 1 || d.chapter > 6) Fail(file, chapter.line, "chapter must be 1..6");
    const TextValue& level = required("level");
    d.level = ParseInt(Scalar(level, file, "level"), file, level.line, "level");
    if (d.level < 1 || d.level > 6) Fail(file, level.line, "level must be 1..6");
    // Levels are numbered through all chapters, six to a chapter: chapter 3 level 2 is 2 * 6 + 2 =
    // 14, so the name must be Level014. This is not the build index, which counts in steps of 8
    // and gives 8 * 2 + 1 + 2 = 19 for the same level.
    const int number = (d.chapter - 1) * 6 + d.level;
    if (std::atoi(d.name.c_str() + 5) != number) {
        char want[32];
        std::snprintf(want, sizeof want, "Level%03d", number);
        Fail(file, name.line, "chapter " + std::to_string(d.chapter) + " level " + std::to_string(d.level) + " is named " +
                                  want + ", not " + d.name);
    }
    const TextValue& target = required("target");
    d.target = ParseInt(Scalar(target, file, "target"), file, target.line, "target");
    if (d.target < 1) Fail(file, target.line, "the step target must be at least 1");
    const TextValue& note = required("note");
    d.note = Scalar(note, file, "note");
    if (d.note.empty()) Fail(file, note.line, "the design note is empty");

    // Each key is optional and leaves the default of LevelDescription when missing. The start
    // angle is checked only after this block, because its limits depend on the range and the keys
    // may come in either order.
    if (const TextValue* view = root.Find("view")) {
        if (!view->IsMap()) Fail(file, view->line, "view is written \"{start: 90, range: 0-90, cubelen: 10}\"");
        OnlyKeys(*view, {"start", "range", "cubelen", "swipe"}, file, "view");
        if (const TextValue* sw = view->Find("swipe")) d.canSwipe = ParseBool(*sw, file, "swipe");
        if (const TextValue* s = view->Find("start")) d.startAngle = ParseFloat(Scalar(*s, file, "start"), file, s->line, "start");
        if (const TextValue* r = view->Find("range")) {
            d.range = Scalar(*r, file, "range");
            if (d.range != "0-90" && d.range != "270-359" && d.range != "free") Fail(file, r->line, "range is 0-90, 270-359 or free");
        }
        if (const TextValue* c = view->Find("cubelen")) {
            d.cubeLength = ParseFloat(Scalar(*c, file, "cubelen"), file, c->line, "cubelen");
            if (d.cubeLength <= 0) Fail(file, c->line, "cubelen must be positive");
        }
    }
    // Also runs without a "view:" key, so the defaults must fit together, and a file that sets
    // only the range must suit the default angle. In "270-359" an angle of 0 is accepted too, as
    // it is the same direction as 360. So 300 and 0 pass there, 45 fails, and 360 itself fails in
    // all three ranges.
    const bool inRange = (d.range == "free" && d.startAngle >= 0 && d.startAngle < 360) ||
                         (d.range == "0-90" && d.startAngle >= 0 && d.startAngle <= 90) ||
                         (d.range == "270-359" && ((d.startAngle >= 270 && d.startAngle < 360) || d.startAngle == 0));
    if (!inRange) Fail(file, d.LineOf("view"), "the start angle lies outside the view range " + d.range);
    if (const TextValue* camera = root.Find("camera")) {
        if (!camera->IsMap()) Fail(file, camera->line, "camera is written \"{size: 35, zoom: 30}\"");
        OnlyKeys(*camera, {"size", "zoom", "fit"}, file, "camera");
        if (const TextValue* f = camera->Find("fit")) d.fitView = ParseBool(*f, file, "fit");
        if (const TextValue* s = camera->Find("size")) d.cameraSize = ParseFloat(Scalar(*s, file, "size"), file, s->line, "size");
        if (const TextValue* z = camera->Find("zoom")) d.zoomSize = ParseFloat(Scalar(*z, file, "zoom"), file, z->line, "zoom");
        // Both values are checked even if the file gives only one of them, after the optional keys
        // have replaced the defaults. The zoom of a "camera" step has the same limits.
        if (d.cameraSize < 12.5f || d.cameraSize > 35.0f) Fail(file, camera->line, "size must lie in 12.5..35");
        if (d.zoomSize < 12.5f || d.zoomSize > 35.0f) Fail(file, camera->line, "zoom must lie in 12.5..35");
    }
    if (const TextValue* music = root.Find("music")) {
        if (!music->IsMap()) Fail(file, music->line, "music is written \"{inside: 0, outside: 1}\"");
        OnlyKeys(*music, {"inside", "outside"}, file, "music");
        if (const TextValue* i = music->Find("inside")) d.musicInside = ParseInt(Scalar(*i, file, "inside"), file, i->line, "inside");
        if (const TextValue* o = music->Find("outside")) d.musicOutside = ParseInt(Scalar(*o, file, "outside"), file, o->line, "outside");
    }
    ReadGrid(d, World::Outside, required("outside"));
    if (const TextValue* inside = root.Find("inside")) ReadGrid(d, World::Inside, *inside);
    // A grid of nothing but '.' is well formed and passes ReadGrid, so an empty world has to be
    // caught here. The inside world may be left out or hold no cells.
    if (d.cells[World::Outside].empty()) Fail(file, d.LineOf("outside"), "the outside world has no cell");
    if (const TextValue* cells = root.Find("cells")) ReadCells(d, *cells);
    if (const TextValue* sequences = root.Find("sequences")) ReadSequences(d, *sequences);
    // Needs d.level from above to decide whether an end button ends the chapter.
    ReadElements(d, required("elements"));
    // Checked after all the elements are read, since the start may stand anywhere in the list.
    // ReadElements has already refused a second one.
    if (!d.start) Fail(file, d.LineOf("elements"), "the level needs a \"start:\" element");
    // One of the two kinds is enough, and a level may have several of each.
    if (d.endButtons.empty() && d.exits.empty()) Fail(file, d.LineOf("elements"), "the level needs an endbutton or an exit");
    return d;
}

}  // namespace tako::levelc
