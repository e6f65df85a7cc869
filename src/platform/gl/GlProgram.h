#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tako {

// One linked GL shader program. Sources are written without a #version line; the version header of the
// current context (desktop GL 3.3 core or GLES 3.0) is put in front.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (platform error with the compiler's log) when it does not compile or link.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment);
    unsigned Id() const { return _program; }
    // -1 for names the program does not use. Looked up in GL once per name.
    int Uniform(const char* name) const;
    void Use() const;

    // DesktopHeader or EsHeader, from the current context.
    static const std::string& VersionHeader();
    static constexpr const char* DesktopHeader = "#version 330 core\n";
    static constexpr const char* EsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

private:
    unsigned _program = 0;
    mutable std::vector<std::pair<std::string, int>> _uniforms;
};

}  // namespace tako
