// Fonts bundled in the content (as a phone build ships them) are found by the names texts give, before any
// installed family; in a font collection the face of that name is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gl/FontLibrary.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Fonts.h"
#include "support/TempDir.h"

namespace tako {
namespace {

namespace fs = std::filesystem;

// The installed file of a family, as the renderer would find it; empty when it is not installed.
std::string InstalledFile(const std::string& family) {
    FontLibrary fonts;
    const int face = fonts.FaceFor(family);
    return fonts.FamilyName(face) == family ? fonts.FacePath(face) : std::string();
}

class BundledFont : public ::testing::Test {
protected:
    BundledFont() { Log::SetConsoleEnabled(false); }
    ~BundledFont() override {
        Resources::Reset();
        Fonts::Clear();
        Log::SetConsoleEnabled(true);
    }

    // Puts the installed file of `family` into the content as `resource` + its extension.
    fs::path Bundle(const std::string& family, const std::string& resource) {
        const std::string installed = InstalledFile(family);
        if (installed.empty()) return {};
        const fs::path bundled = _temp.Path() / (resource + fs::path(installed).extension().string());
        fs::create_directories(bundled.parent_path());
        fs::create_symlink(installed, bundled);
        return bundled;
    }

    testing::TempDir _temp;
};

TEST_F(BundledFont, CollectionGivesTheFaceOfTheNamedRegion) {
    const fs::path bundled = Bundle("Noto Sans CJK KR", "fonts/Noto Sans CJK KR");
    if (bundled.empty()) GTEST_SKIP() << "Noto Sans CJK KR is not installed (scripts/deps.sh installs fonts-noto-cjk)";
    fs::create_symlink(bundled, _temp.Path() / "fonts/Noto Sans CJK TC.ttc");
    Resources::SetContentRoot(_temp.Path());

    FontLibrary fonts;
    for (const std::string family : {"Noto Sans CJK KR", "Noto Sans CJK TC"}) {
        const int face = fonts.FaceFor(family);
        EXPECT_EQ(fonts.FacePath(face), (_temp.Path() / "fonts" / (family + ".ttc")).string());
        EXPECT_EQ(fonts.FamilyName(face), family);
    }
}

TEST_F(BundledFont, FontLoadedFromAnotherFolderReplacesTheInstalledFamily) {
    FontLibrary fonts;
    const int before = fonts.FaceFor("Loma");
    if (fonts.FamilyName(before) != "Loma") GTEST_SKIP() << "Loma is not installed (fonts-tlwg-loma-otf)";
    const fs::path bundled = Bundle("Loma", "typefaces/Loma");
    Resources::SetContentRoot(_temp.Path());

    EXPECT_EQ(Fonts::Load("typefaces/Loma"), "Loma");
    EXPECT_EQ(fonts.FacePath(fonts.FaceFor("Loma")), bundled.string());
    EXPECT_EQ(Fonts::Load("typefaces/Not Bundled"), "Not Bundled");
    EXPECT_EQ(Fonts::ContentFile("Not Bundled"), std::nullopt);
}

}  // namespace
}  // namespace tako
