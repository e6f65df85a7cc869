#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tako::levelc {

// A problem in a level file: names the file and the 1-based line.
class LevelError : public std::runtime_error {
public:
    LevelError(const std::string& file, int line, const std::string& problem);
    const std::string& File() const { return _file; }
    int Line() const { return _line; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file;
    int _line;
    std::string _problem;
};

struct TextEntry;

// One value of a level file: a scalar, a map (entries in file order, keys may repeat) or a list.
struct TextValue {
    enum class Kind { Scalar, Map, List };
    Kind kind = Kind::Scalar;
    std::string scalar;
    std::vector<TextEntry> entries;
    std::vector<TextValue> items;
    int line = 0;

    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsMap() const { return kind == Kind::Map; }
    bool IsList() const { return kind == Kind::List; }
    // First entry with that key, or null.
    const TextValue* Find(const std::string& key) const;
};

struct TextEntry {
    std::string key;
    TextValue value;
};

// Reads the indented key/value subset the level files use: "key: value", nested maps by indentation, block
// text after "key: |", flow maps "{a: 1, b: [x, y]}" and flow lists. '#' starts a comment outside block text
// when it begins a line or follows a space. Throws LevelError.
TextValue ParseLevelText(const std::string& text, const std::string& file);

// A flow value ("{...}", "[...]" or a plain scalar) on its own; `line` is used for messages.
TextValue ParseFlowValue(const std::string& text, const std::string& file, int line);

}  // namespace tako::levelc
