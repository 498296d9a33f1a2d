/*
 * Tests the picker that holds an entity's position, angles and scale as nine default values with a
 * uniform-scale flag, and the listener that turns them into a matrix. One test goes from values to
 * matrix through a listener bound without an entity, the next from matrix back to values through
 * SetFromMatrix. The others cover edits, copies, and reading stored layouts from a tape that
 * reports a chosen class version.
 */
#include "Engine/Entities/oCEntity3dTransformPicker.h"

#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Reports version 1.a_uMinor for the picker's class through a single class table entry, which is
// added before the index is updated and before a read starts.
class oCTransformTape : public oCTapeSerializer
{
public:
    explicit oCTransformTape(std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = oCEntity3dTransformPicker::ClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};

// The matrix a listener bound without an entity computes from the defaults.
oCMatrix4 MatrixOf(const oCEntity3dTransformPicker& a_rPicker)
{
    oCEntity3dTransformListener oListener;
    oListener.Bind(nullptr, &a_rPicker);
    // Taken by value before Unbind, so the returned matrix does not depend on the listener, which
    // ends with this function.
    const oCMatrix4 m4 = oListener.GetMatrix();
    oListener.Unbind();
    return m4;
}

// Compares columns 0 to 2 of one row. Rows 0 to 2 hold where the X, Y and Z axes go and row 3 the
// translation, so points multiply as row vectors. Column 3 is not looked at here, and a_iCase
// serves the failure message only.
void ExpectRow(const oCMatrix4& a_m4, int a_iRow, const oCVec3& a_v3, int a_iCase)
{
    EXPECT_NEAR(a_m4.At(a_iRow, 0), a_v3.m_fX, 1e-5f) << a_iCase << " row " << a_iRow;
    EXPECT_NEAR(a_m4.At(a_iRow, 1), a_v3.m_fY, 1e-5f) << a_iCase << " row " << a_iRow;
    EXPECT_NEAR(a_m4.At(a_iRow, 2), a_v3.m_fZ, 1e-5f) << a_iCase << " row " << a_iRow;
}
} // namespace

TEST(oCEntity3dTransformListener, MatrixFromTheNineValues)
{
    constexpr float fHalfPi = std::numbers::pi_v<float> / 2.0f;
    struct oSCase
    {
        // In the order of Part(i): position X, Y, Z, then the angles about X, Y, Z in radians,
        // then scale X, Y, Z. The loop below runs to PartCount, so the array must hold at least
        // that many values.
        float m_afValues[9];
        bool m_bUniform;
        oCVec3 m_av3Rows[4];
    };
    const oSCase aCases[] = {
        // Defaults: identity.
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        // A quarter turn about X takes Y onto Z.
        {{1, 2, 3, fHalfPi, 0, 0, 1, 1, 1}, true, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 2, 3}}},
        // Uniform scale takes X's value.
        {{0, 0, 0, 0, 0, 0, 2, 5, 7}, true, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}}},
        {{0, 0, 0, 0, 0, 0, 2, 5, 7}, false, {{2, 0, 0}, {0, 5, 0}, {0, 0, 7}, {0, 0, 0}}},
        // Scales below 0.01 are raised to it.
        {{0, 0, 0, 0, 0, 0, 0, -3, 0.001f}, false, {{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}, {0, 0, 0}}},
        // A quarter turn about Z takes X onto Y.
        {{0, 0, 0, 0, 0, fHalfPi, 1, 1, 1}, true, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}},
    };
    for (const oSCase& r : aCases)
    {
        // The distance from the array's start gives the case number. This needs r to be a
        // reference into aCases; with a copy the subtraction would be meaningless.
        const int iCase = static_cast<int>(&r - aCases);
        oCEntity3dTransformPicker oPicker;
        oPicker.m_bUniformScale = r.m_bUniform;
        for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::PartCount; ++i)
            oPicker.Part(i).m_oDefaultValue.SetFloat(r.m_afValues[i]);
        const oCMatrix4 m4 = MatrixOf(oPicker);
        for (int iRow = 0; iRow < 4; ++iRow)
            ExpectRow(m4, iRow, r.m_av3Rows[iRow], iCase);
        // The corner element has to be checked on its own, since ExpectRow stops at column 2.
        EXPECT_EQ(m4.At(3, 3), 1.0f) << iCase;
    }
}

TEST(oCEntity3dTransformPicker, AnglesFromAMatrixInvertTheRotation)
{
    const float aafAngles[][3] = {{0.3f, -0.7f, 2.5f}, {-3.0f, 1.4f, -0.2f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.5f, 3.1f}};
    for (const auto& rafAngles : aafAngles)
    {
        oCMatrix4 m4 = oEntityRotationFromAngles(rafAngles[0], rafAngles[1], rafAngles[2]);
        // Added to the finished rotation so that SetFromMatrix has to tell the two parts of one
        // matrix apart.
        m4.SetTranslationPart(oCVec3(4.0f, 5.0f, 6.0f));
        oCEntity3dTransformPicker oPicker;
        oPicker.SetFromMatrix(m4);
        EXPECT_NEAR(oPicker.m_oAngleX.m_oDefaultValue.AsFloat(), rafAngles[0], 1e-4f);
        EXPECT_NEAR(oPicker.m_oAngleY.m_oDefaultValue.AsFloat(), rafAngles[1], 1e-4f);
        EXPECT_NEAR(oPicker.m_oAngleZ.m_oDefaultValue.AsFloat(), rafAngles[2], 1e-4f);
        EXPECT_EQ(oPicker.m_oPositionY.m_oDefaultValue.AsFloat(), 5.0f);
        // An exact compare, unlike the angles: a scale worked out from row lengths could miss 1 by
        // a rounding step and fail here.
        EXPECT_EQ(oPicker.m_oScaleX.m_oDefaultValue.AsFloat(), 1.0f);
    }
}

TEST(oCEntity3dTransformPicker, EditsAndCopies)
{
    oCEntity3dTransformPicker oPicker;
    oPicker.AddPosition(1.0f, 2.0f, 3.0f);
    // The flag is on by default, so X becomes 1 * 2 = 2 while the factors 3 and 4 are ignored.
    oPicker.MultiplyScale(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(oPicker.m_oPositionZ.m_oDefaultValue.AsFloat(), 3.0f);
    EXPECT_EQ(oPicker.m_oScaleX.m_oDefaultValue.AsFloat(), 2.0f);
    // Uniform: only X.
    EXPECT_EQ(oPicker.m_oScaleY.m_oDefaultValue.AsFloat(), 1.0f);
    oPicker.m_bUniformScale = false;
    // Now each axis takes its own factor. Z ends at 1 * 4 = 4; a result of 16 would mean that the
    // uniform call above had touched it too.
    oPicker.MultiplyScale(1.0f, 3.0f, 4.0f);
    EXPECT_EQ(oPicker.m_oScaleZ.m_oDefaultValue.AsFloat(), 4.0f);

    // A copy has parts of its own.
    oCEntity3dTransformPicker oCopy(oPicker);
    // Position X goes from 1 to 2 in the copy alone. If the two shared parts, the source would
    // read 2 as well.
    oCopy.AddPosition(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(oPicker.m_oPositionX.m_oDefaultValue.AsFloat(), 1.0f);
    EXPECT_EQ(oCopy.Part(0).m_oDefaultValue.AsFloat(), 2.0f);
    oCEntity3dTransformPicker oAssigned;
    oAssigned = oCopy;
    // The flag is on in a new picker, so false here can only have come with the assignment.
    EXPECT_FALSE(oAssigned.m_bUniformScale);
    EXPECT_EQ(oAssigned.m_oScaleZ.m_oDefaultValue.AsFloat(), 4.0f);
}

TEST(oCEntity3dTransformPicker, ReadsEveryStoredVersion)
{
    // 1.0: six pickers; 1.1: six and four dropped; 1.2: six and the three
    // scales; 1.3: six, the uniform flag, the three scales.
    struct oSCase
    {
        std::uint16_t m_uMinor;
        // Counts all Object items on the tape, the first six included, but not the flag.
        int m_iPickers;
        bool m_bFlag;
        bool m_bScales;
    };
    for (const oSCase& r : {oSCase{0, 6, false, false}, oSCase{1, 10, false, false}, oSCase{2, 9, false, true},
                            oSCase{3, 9, true, true}})
    {
        oCTransformTape oIn(r.m_uMinor);
        // These Object items carry no values, so the test checks the number and order of items,
        // and the pickers read keep their defaults, such as 1 for scale Y.
        for (int i = 0; i < 6; ++i)
            oIn.m_vTape.push_back({oCTapeSerializer::Object, "", 0.0, 0, ""});
        // The flag sits between the sixth picker and the scales, at index 6, so it must be pushed
        // before the second loop.
        if (r.m_bFlag)
            oIn.m_vTape.push_back(oCTapeSerializer::MakeBool(false));
        for (int i = 6; i < r.m_iPickers; ++i)
            oIn.m_vTape.push_back({oCTapeSerializer::Object, "", 0.0, 0, ""});
        oIn.StartReading();
        oCEntity3dTransformPicker oBack;
        ASSERT_TRUE(oBack.Serialize(oIn)) << r.m_uMinor;
        EXPECT_EQ(oIn.m_uPosition, oIn.m_vTape.size()) << r.m_uMinor;
        // The stored flag is false and the default true, so only 1.3 yields false; older layouts
        // leave the default in place.
        EXPECT_EQ(oBack.m_bUniformScale, !r.m_bFlag) << r.m_uMinor;
        EXPECT_EQ(oBack.m_oScaleY.m_oDefaultValue.AsFloat(), 1.0f) << r.m_uMinor;
        // One value short fails.
        oCTransformTape oShort(r.m_uMinor);
        // The last item is the sixth picker in 1.0, a dropped one in 1.1 and a scale in 1.2 and
        // 1.3. Each has to be there for the read to succeed.
        oShort.m_vTape.assign(oIn.m_vTape.begin(), oIn.m_vTape.end() - 1);
        oShort.StartReading();
        oCEntity3dTransformPicker oCut;
        EXPECT_FALSE(oCut.Serialize(oShort)) << r.m_uMinor;
    }
}
