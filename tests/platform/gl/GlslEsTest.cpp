// Every shader of the renderer compiles as GLSL ES 3.00 (the phones' GL) as well as desktop GLSL 3.30, checked with
// glslang's reference compiler; skipped where it is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/gl/GlPassShaders.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaderSources.h"

namespace tako::test {
namespace {

// The shell's `command -v` exits with zero only if it finds the program.
bool HaveValidator() { return std::system("command -v glslangValidator > /dev/null 2>&1") == 0; }

// The validator's verdict on one stage ("vert" or "frag") with the given version header.
bool Compiles(const std::string& header, const std::string& body, const char* stage, const std::string& name) {
    // The validator takes the shader stage from the file extension. The process id and name keep
    // concurrent runs and the two header variants apart, as in "lit-es.vert" and
    // "lit-desktop.vert".
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tako-glsl-" + std::to_string(::getpid()) + "-" + name + "." + stage);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // validator starts.
    std::ofstream(file) << header << body;
    const std::string command = "glslangValidator '" + file.string() + "' > '" + file.string() + ".log' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    if (!ok) {
        // The log has to be read before it is removed below; it carries the compiler's messages
        // into the test report.
        std::ifstream log(file.string() + ".log");
        ADD_FAILURE() << name << "." << stage << ":\n" << log.rdbuf();
    }
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".log");
    return ok;
}

TEST(GlslEs, EveryShaderCompilesForGlesAndDesktop) {
    if (!HaveValidator()) GTEST_SKIP() << "glslangValidator is not installed";
    struct Stage {
        const char* name;
        std::string body;
        const char* stage;
    };
    // The pass fragments are joined to their prelude here, since each entry must be a complete
    // shader apart from the version header.
    const Stage stages[] = {
        {"lit", GlShaderSources::LitVertex, "vert"},       {"lit", GlShaderSources::LitFragment, "frag"},
        {"flat", GlShaderSources::FlatVertex, "vert"},     {"flat", GlShaderSources::FlatFragment, "frag"},
        {"mask", GlShaderSources::MaskFragment, "frag"},   {"blit", GlShaderSources::BlitVertex, "vert"},
        {"blit", GlShaderSources::BlitFragment, "frag"},   {"crt", std::string(GlPassShaders::Prelude) + GlPassShaders::CrtFragment, "frag"},
        {"underwater", std::string(GlPassShaders::Prelude) + GlPassShaders::UnderwaterFragment, "frag"},
    };
    // Nine stages under two headers make 18 validator runs. EXPECT rather than ASSERT lets one run
    // report every shader that fails.
    for (const Stage& s : stages) {
        EXPECT_TRUE(Compiles(GlProgram::EsHeader, s.body, s.stage, std::string(s.name) + "-es"));
        EXPECT_TRUE(Compiles(GlProgram::DesktopHeader, s.body, s.stage, std::string(s.name) + "-desktop"));
    }
    // The lookup goes by shader name: pass shaders yield a source, while an ordinary material
    // shader such as Tako/Lit yields null.
    for (const char* shader : {"Tako/CRTPixel", "Tako/Underwater"}) EXPECT_NE(GlPassShaders::FragmentFor(shader), nullptr);
    EXPECT_EQ(GlPassShaders::FragmentFor("Tako/Lit"), nullptr);
}

}  // namespace
}  // namespace tako::test
