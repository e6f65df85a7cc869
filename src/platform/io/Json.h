#pragma once

// JSON reading and writing for loaders. Include this only from .cpp files: it brings in nlohmann/json.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace tako {

// A JSON document that cannot be used: which file (or source name) and what is wrong.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string file, std::string message)
        : std::runtime_error(file + ": " + message), _file(std::move(file)), _message(std::move(message)) {}

    const std::string& File() const { return _file; }
    const std::string& Message() const { return _message; }

private:
    std::string _file;
    std::string _message;
};

// Limits for documents from outside (saves, content): total size and nesting depth.
struct JsonLimits {
    std::size_t MaxBytes = 16u << 20;
    int MaxDepth = 64;
};

class Json {
public:
    // Parse text; `source` names it in errors (a file name or "cloud value"). Throws JsonError.
    static nlohmann::json Parse(std::string_view text, std::string_view source, const JsonLimits& limits = {});
    // Objects keep their keys in document order.
    static nlohmann::ordered_json ParseOrdered(std::string_view text, std::string_view source,
                                               const JsonLimits& limits = {});

    // Read and parse a file (a leading BOM is dropped). A read failure is a JsonError too.
    static nlohmann::json ReadFile(const std::filesystem::path& file, const JsonLimits& limits = {});
    static nlohmann::ordered_json ReadFileOrdered(const std::filesystem::path& file, const JsonLimits& limits = {});

    // Text of a document: compact with indent < 0, else pretty with that indent. Throws JsonError on text
    // that is not valid UTF-8.
    static std::string Dump(const nlohmann::json& value, int indent = -1);
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);

    // Dump and write by atomic replace (Files::WriteAllText). Throws IoError or JsonError.
    static void WriteFile(const std::filesystem::path& file, const nlohmann::json& value, int indent = -1);
    static void WriteFile(const std::filesystem::path& file, const nlohmann::ordered_json& value, int indent = -1);

    // Typed member access with errors that name the file and the member.
    template <class T, class J>
    static T Get(const J& object, std::string_view key, std::string_view source) {
        if (!object.is_object()) throw JsonError(std::string(source), "expected an object around \"" + std::string(key) + "\"");
        const auto found = object.find(key);
        if (found == object.end()) throw JsonError(std::string(source), "missing member \"" + std::string(key) + "\"");
        try {
            return found->template get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw JsonError(std::string(source), "member \"" + std::string(key) + "\": " + e.what());
        }
    }

    template <class T, class J>
    static T GetOr(const J& object, std::string_view key, T def, std::string_view source) {
        if (!object.is_object()) return def;
        const auto found = object.find(key);
        if (found == object.end()) return def;
        try {
            return found->template get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw JsonError(std::string(source), "member \"" + std::string(key) + "\": " + e.what());
        }
    }
};

}  // namespace tako
