/*
 * Parses and prints JSON for two document types, one with sorted keys and one that keeps document
 * order, through shared templates. Reading goes from file to size-limited text to a depth-checked
 * parse; writing dumps to text first and then does one atomic file replace. Parse, read and dump
 * failures are turned into JsonError, while a failed write passes on as IoError.
 */
#include "platform/io/Json.h"

#include "platform/io/Files.h"

namespace tako {

namespace {

template <class J>
J ParseLimited(std::string_view text, std::string_view source, const JsonLimits& limits) {
    const std::string name(source);
    if (text.size() > limits.MaxBytes)
        throw JsonError(name, "document too large (" + std::to_string(text.size()) + " bytes, limit " +
                                  std::to_string(limits.MaxBytes) + ")");
    // The parser reports each opened object or array with its depth; stop as soon as one is too deep.
    const typename J::parser_callback_t depthCheck = [&](int depth, nlohmann::json::parse_event_t event, J&) {
        // The outermost container reports depth 0, so with MaxDepth 64 the 64th level reports 63
        // and passes, and the 65th reports 64 and ends the parse.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= limits.MaxDepth)
            throw JsonError(name, "nesting deeper than " + std::to_string(limits.MaxDepth));
        return true;
    };
    try {
        // The last two arguments make syntax errors throw and refuse comments. A JsonError from
        // depthCheck is no nlohmann exception, so it passes the catch below unchanged.
        return J::parse(text.begin(), text.end(), depthCheck, true, false);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(name, e.what());
    }
}

template <class J>
J ReadLimited(const std::filesystem::path& file, const JsonLimits& limits) {
    std::string text;
    try {
        text = Files::ReadAllText(file, limits.MaxBytes);
    } catch (const IoError& e) {
        // Takes the cause, not what(), because JsonError puts the path in front itself.
        throw JsonError(file.string(), e.Cause());
    }
    return ParseLimited<J>(text, file.string(), limits);
}

template <class J>
std::string DumpChecked(const J& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError("(output)", e.what());
    }
}

}  // namespace

nlohmann::json Json::Parse(std::string_view text, std::string_view source, const JsonLimits& limits) {
    return ParseLimited<nlohmann::json>(text, source, limits);
}

nlohmann::ordered_json Json::ParseOrdered(std::string_view text, std::string_view source, const JsonLimits& limits) {
    return ParseLimited<nlohmann::ordered_json>(text, source, limits);
}

nlohmann::json Json::ReadFile(const std::filesystem::path& file, const JsonLimits& limits) {
    return ReadLimited<nlohmann::json>(file, limits);
}

nlohmann::ordered_json Json::ReadFileOrdered(const std::filesystem::path& file, const JsonLimits& limits) {
    return ReadLimited<nlohmann::ordered_json>(file, limits);
}

std::string Json::Dump(const nlohmann::json& value, int indent) { return DumpChecked(value, indent); }

std::string Json::Dump(const nlohmann::ordered_json& value, int indent) { return DumpChecked(value, indent); }

void Json::WriteFile(const std::filesystem::path& file, const nlohmann::json& value, int indent) {
    // Dump finishes before the file is touched, so invalid UTF-8 leaves the old file as it was.
    Files::WriteAllText(file, Dump(value, indent));
}

void Json::WriteFile(const std::filesystem::path& file, const nlohmann::ordered_json& value, int indent) {
    Files::WriteAllText(file, Dump(value, indent));
}

}  // namespace tako
