#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlProgram.h"

namespace tako {

class GlTextures;
class Material;

// One post-pass program with its active uniforms, read once when it is built.
class GlPassProgram {
public:
    // False (logged) when it does not build.
    bool Build(const std::string& shader, const char* fragment);
    // Uses the program and sets every active uniform: the source image and the built-ins of GlPassShaders, the
    // rest from the material (0, or no texture, for names it lacks).
    void Bind(const Material& material, unsigned sourceTexture, int width, int height, float time,
              GlTextures& textures) const;

private:
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
        int size = 1;
    };
    GlProgram _program;
    std::vector<Uniform> _uniforms;
};

// The pass programs by material shader name, each built on its first use.
class GlPassPrograms {
public:
    // Null for shader names no pass is written for and for programs that do not build (both remembered, so a
    // name is looked at once).
    const GlPassProgram* For(const std::string& shader);

private:
    std::unordered_map<std::string, std::unique_ptr<GlPassProgram>> _programs;
};

}  // namespace tako
