/*
 * Forwards every call to one process-wide ShaderProperties set, so a name holds a single value and
 * setting it again under another kind replaces it.
 */
#include "platform/render/Shader.h"

namespace tako {

namespace {
// Built on first use, so it exists whichever caller comes first.
ShaderProperties& GlobalSet() {
    static ShaderProperties globals;
    return globals;
}
}  // namespace

void Shader::SetGlobalTexture(std::string_view name, const Texture* texture) { GlobalSet().SetTexture(name, texture); }
void Shader::SetGlobalFloat(std::string_view name, float value) { GlobalSet().SetFloat(name, value); }
void Shader::SetGlobalVector(std::string_view name, Vec4 value) { GlobalSet().SetVector(name, value); }
void Shader::SetGlobalColor(std::string_view name, Color value) { GlobalSet().SetColor(name, value); }
// Null for an unset name, a non-texture value or a null texture alike.
const Texture* Shader::GetGlobalTexture(std::string_view name) {
    return GlobalSet().FindTexture(name).value_or(nullptr);
}
float Shader::GetGlobalFloat(std::string_view name) { return GlobalSet().FindFloat(name).value_or(0.0f); }
const ShaderProperties& Shader::Globals() { return GlobalSet(); }
void Shader::ClearGlobals() { GlobalSet().Clear(); }

}  // namespace tako
