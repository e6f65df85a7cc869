/*
 * Compiles full-screen pass shaders on first use and feeds them from materials. For finds or
 * builds the program of a shader name; Build lists the uniforms the linked program really uses,
 * and Bind walks that list to set each one. Three names are supplied by the pass itself (source
 * image, its texel size, time), and the rest are looked up in the material by name. Bind must
 * therefore follow a successful Build, with the GL context current.
 */
#include "platform/gl/GlPassPrograms.h"

#include <epoxy/gl.h>

#include <string_view>

#include "platform/gl/GlPassShaders.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlTextures.h"
#include "platform/render/Material.h"

namespace tako {

namespace {

constexpr std::string_view SourceName = "_MainTex";
constexpr std::string_view TexelSizeName = "_MainTex_TexelSize";
constexpr std::string_view TimeName = "_Time";

// A material value as four floats: a float fills all four, a colour or vector gives its components.
void ValueOf(const ShaderProperty* p, float out[4]) {
    // A missing property or a texture reads as zeros, so callers may pass what Find returned
    // without testing it.
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (p == nullptr || p->kind == ShaderPropertyKind::Texture) return;
    if (p->kind == ShaderPropertyKind::Float) {
        out[0] = out[1] = out[2] = out[3] = p->floatValue;
        return;
    }
    out[0] = p->vectorValue.x;
    out[1] = p->vectorValue.y;
    out[2] = p->vectorValue.z;
    out[3] = p->vectorValue.w;
}

}  // namespace

bool GlPassProgram::Build(const std::string& shader, const char* fragment) {
    if (!_program.Build(shader, GlShaderSources::BlitVertex, std::string(GlPassShaders::Prelude) + fragment)) return false;
    GLint count = 0;
    glGetProgramiv(_program.Id(), GL_ACTIVE_UNIFORMS, &count);
    GLint longest = 0;
    glGetProgramiv(_program.Id(), GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The reported maximum already counts the closing zero; the extra byte and the minimum of 1
    // keep the buffer usable when no uniform exists.
    std::vector<char> name(static_cast<std::size_t>(longest > 0 ? longest : 1) + 1, '\0');
    _uniforms.clear();
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program.Id(), static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size,
                           &type, name.data());
        Uniform u;
        u.name.assign(name.data(), static_cast<std::size_t>(length));
        u.location = glGetUniformLocation(_program.Id(), u.name.c_str());
        u.type = type;
        u.size = size;
        // Members of uniform blocks are listed as active but have no location, so glUniform calls
        // could not set them.
        if (u.location >= 0) _uniforms.push_back(std::move(u));
    }
    return true;
}

void GlPassProgram::Bind(const Material& material, unsigned sourceTexture, int width, int height, float time,
                         GlTextures& textures) const {
    // glUniform calls write to the program in use, so this has to come first.
    _program.Use();
    const ShaderProperties& properties = material.Properties();
    int unit = 1;  // unit 0 holds the source image
    for (const Uniform& u : _uniforms) {
        float v[4];
        if (u.name == SourceName) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sourceTexture);
            glUniform1i(u.location, 0);
            continue;
        }
        if (u.name == TexelSizeName) {
            // Sizes below 1 count as 1, which avoids dividing by zero. A 200 by 100 image gives
            // (0.005, 0.01, 200, 100).
            const float w = static_cast<float>(width > 0 ? width : 1);
            const float h = static_cast<float>(height > 0 ? height : 1);
            glUniform4f(u.location, 1.0f / w, 1.0f / h, w, h);
            continue;
        }
        if (u.name == TimeName) {
            // At time 10 the shader sees (0.5, 10, 20, 30).
            glUniform4f(u.location, time / 20.0f, time, 2.0f * time, 3.0f * time);
            continue;
        }
        // Uniform values stay in the program between draws. A property the material lacks is still
        // written, as zero, so that nothing carries over from the material bound before.
        const ShaderProperty* p = properties.Find(u.name);
        switch (u.type) {
            case GL_SAMPLER_2D: {
                // A property of another kind counts as no texture, and Sample then gets null; the
                // unit is bound either way.
                const Texture* texture = p != nullptr && p->kind == ShaderPropertyKind::Texture ? p->TextureValue() : nullptr;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, textures.Sample(texture));
                glUniform1i(u.location, unit);
                // Each sampler gets its own unit in list order: two material textures land on
                // units 1 and 2.
                ++unit;
                break;
            }
            case GL_FLOAT:
                ValueOf(p, v);
                glUniform1f(u.location, v[0]);
                break;
            case GL_FLOAT_VEC2:
                ValueOf(p, v);
                glUniform2f(u.location, v[0], v[1]);
                break;
            case GL_FLOAT_VEC3:
                ValueOf(p, v);
                glUniform3f(u.location, v[0], v[1], v[2]);
                break;
            case GL_FLOAT_VEC4:
                ValueOf(p, v);
                glUniform4f(u.location, v[0], v[1], v[2], v[3]);
                break;
            case GL_INT:
            case GL_BOOL:
                ValueOf(p, v);
                // The cast cuts off the fraction, so 2.7 arrives as 2; for a bool, anything that
                // is not 0 after the cut is true.
                glUniform1i(u.location, static_cast<GLint>(v[0]));
                break;
            default:
                break;  // matrices and arrays are not fed from materials
        }
    }
    // Leaves unit 0 selected, so later code that binds a texture without choosing a unit does not
    // hit one of the material's.
    glActiveTexture(GL_TEXTURE0);
}

// The program stays owned by the map, and its address holds when the map grows. Null means the
// shader has no fragment source or failed to build.
const GlPassProgram* GlPassPrograms::For(const std::string& shader) {
    const auto found = _programs.find(shader);
    if (found != _programs.end()) return found->second.get();
    std::unique_ptr<GlPassProgram> program;
    if (const char* fragment = GlPassShaders::FragmentFor(shader)) {
        program = std::make_unique<GlPassProgram>();
        if (!program->Build(shader, fragment)) program.reset();
    }
    // Taken before the move, which leaves program empty.
    const GlPassProgram* result = program.get();
    // A failure is stored as a null entry too, so a broken shader is compiled once and not at each
    // call.
    _programs.emplace(shader, std::move(program));
    return result;
}

}  // namespace tako
