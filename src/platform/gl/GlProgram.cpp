/*
 * Compiles a vertex and a fragment source behind the context's version header, links them and
 * looks up uniform locations by name. Build has to succeed before Use and Uniform are of any use,
 * and a GL context must be current for all of it, the destructor included.
 */
#include "platform/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/io/Log.h"

namespace tako {

namespace {

// Returns 0 after logging the compiler's message; otherwise the caller owns the shader.
unsigned Compile(GLenum type, std::string_view name, std::string_view body) {
    const std::string source = GlProgram::VersionHeader() + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so log.data() is a terminated string even when the driver
        // reports no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::PlatformError("GL: shader \"" + std::string(name) + "\" does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program != 0) glDeleteProgram(_program);
}

const std::string& GlProgram::VersionHeader() {
    // Asked once, on the first call, and kept for the rest of the run.
    static const std::string header = epoxy_is_desktop_gl() ? DesktopHeader : EsHeader;
    return header;
}

// Both stages are compiled before either is checked, so one run logs the errors of both.
bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, name, vertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, name, fragment);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        Log::PlatformError("GL: program \"" + std::string(name) + "\" does not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only after the new one has linked, so a failed rebuild leaves it
    // usable. Cached locations belong to the old program and are dropped with it.
    if (_program != 0) glDeleteProgram(_program);
    _program = program;
    _uniforms.clear();
    return true;
}

int GlProgram::Uniform(const char* name) const {
    if (_program == 0) return -1;
    for (const auto& [known, location] : _uniforms) {
        if (known == name) return location;
    }
    const int location = glGetUniformLocation(_program, name);
    // A -1 is cached too, so a name the program lacks is not asked of GL again.
    _uniforms.emplace_back(name, location);
    return location;
}

void GlProgram::Use() const { glUseProgram(_program); }

}  // namespace tako
