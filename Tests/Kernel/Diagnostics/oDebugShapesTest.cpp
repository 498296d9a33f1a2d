/*
 * Checks the geometry of the debug shapes and the text forms of oCTriBool. The shapes draw into
 * oCRecordingDrawer, which keeps lines, strips and sphere centres in call order, so a test can
 * pick out a single point by its index. Colours are not recorded. Points are compared per axis
 * within 1e-5, because they come out of float arithmetic.
 */
#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Text/oCTriBool.h"
#include "Kernel/Diagnostics/oDebugShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Records what the shapes send, in order.
class oCRecordingDrawer : public oIDebugDrawer
{
public:
    struct oSLine
    {
        oCVec3 m_v3From, m_v3To;
        float m_fWidth;
    };
    std::vector<oSLine> m_vLines;
    std::vector<std::vector<oCVec3>> m_vStrips;

    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float a_fWidth) override
    {
        m_vLines.push_back({a_v3From, a_v3To, a_fWidth});
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor&, float) override
    {
        // Copies the points, since the array belongs to the caller and may be gone after the call.
        m_vStrips.emplace_back(a_pv3Points, a_pv3Points + a_uCount);
    }
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor&) override
    {
        m_vSpheres.push_back(a_v3Centre);
        m_fLastRadius = a_fRadius;
    }
    std::vector<oCVec3> m_vSpheres;
    float m_fLastRadius = 0.0f;
};

std::u16string Text(const oCTriBool& a_t)
{
    oCWString s;
    a_t.AppendText(s);
    return std::u16string(s.GetText(), s.Length());
}

// Goes through the formatter instead of AppendText, to show that the format in the placeholder
// reaches the number.
std::u16string PlaceholderText(const char16_t* a_pFormat, const oCTriBool& a_t)
{
    oCWString s;
    oFormatW(s, a_pFormat, a_t);
    return std::u16string(s.GetText(), s.Length());
}

void ExpectNear(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    EXPECT_NEAR(a_v3A.m_fX, a_v3B.m_fX, 1e-5f);
    EXPECT_NEAR(a_v3A.m_fY, a_v3B.m_fY, 1e-5f);
    EXPECT_NEAR(a_v3A.m_fZ, a_v3B.m_fZ, 1e-5f);
}
} // namespace

TEST(oCTriBool, DefaultsToDefaultAndSettersIgnoreTheirArgument)
{
    oCTriBool t;
    EXPECT_TRUE(t.UiGetIsDefault());
    // The setter's name alone picks the state: passing false still makes the value true.
    t.UiSetIsTrue(false);
    EXPECT_TRUE(t.UiGetIsTrue());
    EXPECT_FALSE(t.UiGetIsDefault());
    t.UiSetIsFalse(false);
    EXPECT_TRUE(t.UiGetIsFalse());
    t.UiSetIsDefault(false);
    EXPECT_TRUE(t.UiGetIsDefault());
}

TEST(oCTriBool, TextForms)
{
    // Only 0, 1 and 2 have names. Other values are printed as unsigned 32-bit numbers, so -3
    // becomes 2^32 - 3 = 4294967293, and in hexadecimal 255 is padded to eight digits.
    EXPECT_EQ(Text(oCTriBool(0)), u"[False]");
    EXPECT_EQ(Text(oCTriBool(1)), u"[True]");
    EXPECT_EQ(Text(oCTriBool(2)), u"[Default]");
    EXPECT_EQ(Text(oCTriBool(3)), u"[3]");
    EXPECT_EQ(Text(oCTriBool(7)), u"[7]");
    // Other values are numbers without sign, under the caller's format.
    EXPECT_EQ(Text(oCTriBool(-3)), u"[4294967293]");
    EXPECT_EQ(PlaceholderText(u"{0}", oCTriBool(1)), u"[True]");
    EXPECT_EQ(PlaceholderText(u"{0:x}", oCTriBool(255)), u"[000000ff]");
    oCString sNarrow;
    oFormat(sNarrow, "{0}", oCTriBool(-1));
    EXPECT_EQ(std::string(sNarrow.GetText(), sNarrow.Length()), "[4294967295]");
}

TEST(oDebugShapes, ArcDrawsTwoRadiiAndSixteenChords)
{
    oCRecordingDrawer oDrawer;
    oDrawDebugArc(oDrawer, oCVec3(1, 2, 3), oCVec3(0, 0, -1), oCColor(), 2.0f, 1.0f);
    ASSERT_EQ(oDrawer.m_vLines.size(), 18u);
    EXPECT_EQ(oDrawer.m_vLines[0].m_fWidth, 0.1f);
    // Centred on heading pi: the middle chord point lies straight behind.
    ExpectNear(oDrawer.m_vLines[8].m_v3To, oCVec3(1, 2, 1));
    ExpectNear(oDrawer.m_vLines[0].m_v3From, oCVec3(1, 2, 3));
    ExpectNear(oDrawer.m_vLines[17].m_v3To, oCVec3(1, 2, 3));
    // Each line starts where the one before ended, so the outline has no gap.
    for (size_t i = 1; i < 17; ++i)
        ExpectNear(oDrawer.m_vLines[i].m_v3From, oDrawer.m_vLines[i - 1].m_v3To);
}

TEST(oDebugShapes, ZeroAngleArcOverlapsItsRadii)
{
    oCRecordingDrawer oDrawer;
    oDrawDebugArc(oDrawer, oCVec3(), oCVec3(1, 0, 0), oCColor(), 1.0f, 0.0f);
    ASSERT_EQ(oDrawer.m_vLines.size(), 18u);
    ExpectNear(oDrawer.m_vLines[0].m_v3To, oCVec3(1, 0, 0));
    // With no angle to span, the chords are still drawn but shrink to points.
    for (size_t i = 1; i < 17; ++i)
        ExpectNear(oDrawer.m_vLines[i].m_v3From, oDrawer.m_vLines[i].m_v3To);
}

TEST(oDebugShapes, ArrowIsOneClosedStripOfEightPoints)
{
    oCRecordingDrawer oDrawer;
    // The last three numbers are shaft width, head width and head length. Half widths of 1 and 2
    // give the X values, and the head starts at Z = 10 - 3 = 7. Seven corners plus the first one
    // repeated make eight points.
    oDrawDebugArrow(oDrawer, oCVec3(0, 0, 0), oCVec3(0, 0, 10), oCVec3(0, 1, 0), oCColor(), 2.0f, 4.0f, 3.0f);
    ASSERT_EQ(oDrawer.m_vStrips.size(), 1u);
    const auto& v = oDrawer.m_vStrips[0];
    ASSERT_EQ(v.size(), 8u);
    ExpectNear(v[0], oCVec3(1, 0, 0)); // side = up x forward = +X
    ExpectNear(v[1], oCVec3(1, 0, 7));
    ExpectNear(v[2], oCVec3(2, 0, 7));
    ExpectNear(v[3], oCVec3(0, 0, 10));
    ExpectNear(v[4], oCVec3(-2, 0, 7));
    ExpectNear(v[6], oCVec3(-1, 0, 0));
    ExpectNear(v[7], v[0]);
}

TEST(oDebugShapes, ArrowWithoutLengthPointsAlongZ)
{
    oCRecordingDrawer oDrawer;
    // Start and end coincide, so no direction can be derived and +Z is used. The tip stays at (5,
    // 0, 5), which puts the head's base at Z = 5 - 3 = 2 and the shaft's side at X = 5 + 1 = 6.
    oDrawDebugArrow(oDrawer, oCVec3(5, 0, 5), oCVec3(5, 0, 5), oCVec3(0, 1, 0), oCColor(), 2.0f, 4.0f, 3.0f);
    const auto& v = oDrawer.m_vStrips.at(0);
    ExpectNear(v[1], oCVec3(6, 0, 2)); // head base one head length behind the start
    ExpectNear(v[3], oCVec3(5, 0, 5));
}

TEST(oDebugShapes, SplineDrawsOnlyWhenBaked)
{
    oCBezierSpline s;
    s.m_av3Points[1] = oCVec3(1, 1, 0);
    s.m_av3Points[2] = oCVec3(2, 1, 0);
    s.m_av3Points[3] = oCVec3(3, 0, 0);
    s.m_uSampleCount = 4;
    oCRecordingDrawer oDrawer;
    // Setting points and sample count is not enough: the drawing uses the baked samples, which do
    // not exist yet.
    s.DebugDraw(oDrawer, oCVec3());
    EXPECT_TRUE(oDrawer.m_vLines.empty());
    s.BakeUniform();
    s.DebugDraw(oDrawer, oCVec3(0, 10, 0));
    ASSERT_EQ(oDrawer.m_vLines.size(), 6u); // three segments, each with its direction
    EXPECT_EQ(oDrawer.m_vLines[0].m_fWidth, 0.3f);
    // The second argument of DebugDraw is an offset added to the baked points.
    ExpectNear(oDrawer.m_vLines[0].m_v3From, s.m_vBaked[0] + oCVec3(0, 10, 0));
    EXPECT_NEAR((oDrawer.m_vLines[1].m_v3To - oDrawer.m_vLines[1].m_v3From).Length(), 1.0f, 1e-5f);
    s.DebugDrawControlPoints(oDrawer, oCVec3());
    // One sphere per control point, in their order, so the last is point 3, unmoved by the default
    // offset.
    ASSERT_EQ(oDrawer.m_vSpheres.size(), 4u);
    EXPECT_EQ(oDrawer.m_fLastRadius, 0.75f);
    ExpectNear(oDrawer.m_vSpheres[3], oCVec3(3, 0, 0));
}
