// Colour maths: the L*a*b* conversion against reference values worked out in double precision from the game's
// formulas, its round trips, and the six blend modes.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "camera/ColorUtil.h"
#include "camera/LABColor.h"
#include "platform/math/Color.h"

namespace tako::test {
namespace {

::testing::AssertionResult LabNear(LABColor actual, LABColor expected, float tolerance) {
    // The bound is inclusive, so a tolerance of 0 asks for exact equality; the clamp checks of
    // Lerp rely on that.
    if (std::abs(actual.L - expected.L) <= tolerance && std::abs(actual.A - expected.A) <= tolerance &&
        std::abs(actual.B - expected.B) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "L*a*b* (" << actual.L << ", " << actual.A << ", " << actual.B
                                         << "), expected (" << expected.L << ", " << expected.A << ", " << expected.B
                                         << ")";
}

::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << ", expected " << expected;
}

// One colour with its L*a*b* value and the colour it returns as. The last two are separate because
// the round trip is not exact: grey 0.5 comes back as about 0.5305.
struct LabCase {
    const char* name;
    Color rgb;
    LABColor lab;
    // What ToColor(FromColor(rgb)) gives: the forward exponent 2.2 and the backward 1/2.4 lighten mid tones.
    Color back;
};

// GoogleTest finds this by its name and parameter type and then names the case in its messages,
// where it would otherwise print the raw bytes of the struct.
void PrintTo(const LabCase& c, std::ostream* os) { *os << c.name; }

class LabReference : public ::testing::TestWithParam<LabCase> {};

TEST_P(LabReference, ConvertsToTheReferenceAndBack) {
    const LabCase& c = GetParam();
    const LABColor lab = LABColor::FromColor(c.rgb);
    // L*a*b* values run to about 100 and colour channels to about 1, hence the wider tolerance
    // here than on the way back.
    EXPECT_TRUE(LabNear(lab, c.lab, 2e-3f));
    // Converts the computed value, not the reference, so this is a true round trip. L*a*b* carries
    // no alpha: the background colour goes in with 0.9568627 and comes back with 1.
    EXPECT_TRUE(ColorNear(LABColor::ToColor(lab), c.back, 2e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, LabReference,
    ::testing::Values(
        LabCase{"white", Color::White(), {100.0f, 0.0f, 0.0f}, {1.0001f, 1.0f, 1.0f, 1.0f}},
        LabCase{"black", Color::Black(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        LabCase{"red", Color::Red(), {53.2329f, 80.1053f, 67.2228f}, {1.0001f, 0.0f, 0.0f, 1.0f}},
        LabCase{"green", Color::Green(), {87.7370f, -86.1884f, 83.1861f}, {0.0f, 1.0f, 0.0f, 1.0f}},
        LabCase{"blue", Color::Blue(), {32.3026f, 79.1936f, -107.8537f}, {0.0010f, 0.0006f, 1.0f, 1.0f}},
        LabCase{"mid grey", Color{0.5f, 0.5f, 0.5f, 1.0f}, {56.4249f, 0.0f, 0.0f}, {0.5306f, 0.5305f, 0.5305f, 1.0f}},
        LabCase{"chapter one's background",
                Color{0.4386792f, 1.0f, 0.9024109f, 0.9568627f},
                {92.2877f, -42.4266f, -0.3265f},
                {0.4710f, 1.0001f, 0.9102f, 1.0f}},
        LabCase{
            "orange", Color{0.9f, 0.4f, 0.1f, 1.0f}, {60.2723f, 42.8239f, 60.7469f}, {0.9080f, 0.4330f, 0.1267f, 1.0f}},
        // Both conversions take their straight parts: a near-black colour comes back as it was.
        LabCase{"near black",
                Color{0.02f, 0.03f, 0.01f, 1.0f},
                {1.8478f, -1.3762f, 1.6953f},
                {0.02f, 0.03f, 0.01f, 1.0f}}));

TEST(LabConversion, BackwardConversionMeetsItselfWhereTheCubeBegins) {
    // L* = 8 is where the backward conversion changes from its straight part to the cube: no step there.
    const Color below = LABColor::ToColor({7.999f, 0.0f, 0.0f});
    // The two inputs lie 0.002 apart around the switch. A mismatch between the two formulas would
    // show as a jump in green far above the 1e-4 allowed.
    const Color above = LABColor::ToColor({8.001f, 0.0f, 0.0f});
    EXPECT_NEAR(below.g, 0.0922f, 2e-4f);
    EXPECT_NEAR(above.g - below.g, 0.0f, 1e-4f);
}

TEST(LabConversion, OutOfGamutChannelsAreRaisedToZeroButNotCapped) {
    // A saturated green beyond the screen's red and blue: those come out at 0, green above 1 stays.
    const Color c = LABColor::ToColor({95.0f, -120.0f, 90.0f});
    // Exactly 0, as the channel is raised to the bound and not merely close to it.
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_GT(c.g, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(LabConversion, LerpMovesEachChannelAndClampsItsFactor) {
    const LABColor a{20.0f, -40.0f, 10.0f};
    const LABColor b{60.0f, 40.0f, -30.0f};
    // A quarter of the way: 20 + 0.25 * 40 = 30, -40 + 0.25 * 80 = -20 and 10 - 0.25 * 40 = 0.
    EXPECT_TRUE(LabNear(LABColor::Lerp(a, b, 0.25f), {30.0f, -20.0f, 0.0f}, 1e-5f));
    // Factors outside 0 to 1 must give the end colours themselves, with no rounding left over.
    EXPECT_TRUE(LabNear(LABColor::Lerp(a, b, -1.0f), a, 0.0f));
    EXPECT_TRUE(LabNear(LABColor::Lerp(a, b, 2.0f), b, 0.0f));
}

struct BlendCase {
    ColorBlend blend;
    Color a;
    Color b;
    Color expected;
};

TEST(ColorBlending, EachModeWorksPerChannelWithAlpha) {
    const Color a{0.2f, 0.4f, 0.6f, 0.5f};      // grey 0.36: the darker overlay
    const Color light{0.8f, 0.7f, 0.6f, 1.0f};  // grey 0.72: the lighter overlay
    // Overlay picks one formula for the whole colour by its grey. Blue is 0.6 in both first
    // colours: the darker one gives 2 * 0.6 * 1 = 1.2, the lighter one 1 - 2 * 0.4 * 0 = 1.
    // Results above 1 are kept, as in the additive 0.6 + 1 = 1.6.
    const Color b{0.5f, 0.25f, 1.0f, 0.5f};
    const std::vector<BlendCase> cases = {
        {ColorBlend::OPAQUE, a, b, b},
        {ColorBlend::ADDITIVE, a, b, {0.7f, 0.65f, 1.6f, 1.0f}},
        {ColorBlend::SCREEN, a, b, {0.6f, 0.55f, 1.0f, 0.75f}},
        {ColorBlend::MULTIPLY, a, b, {0.1f, 0.1f, 0.6f, 0.25f}},
        {ColorBlend::OVERLAY, a, b, {0.2f, 0.2f, 1.2f, 0.5f}},
        {ColorBlend::OVERLAY, light, b, {0.8f, 0.55f, 1.0f, 1.0f}},
        {ColorBlend::LERP, a, b, a},
        {static_cast<ColorBlend>(17), a, b, a},
    };
    // LERP and a value outside the enum both hand back the first colour unchanged, so an unknown
    // mode has no visible effect.
    for (const BlendCase& c : cases) {
        EXPECT_TRUE(ColorNear(ColorUtil::BlendColors(c.a, c.b, c.blend), c.expected, 1e-6f))
            << "mode " << static_cast<int>(c.blend) << " on " << c.a;
    }
}

}  // namespace
}  // namespace tako::test
