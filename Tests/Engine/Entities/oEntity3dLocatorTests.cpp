/*
 * Checks how a locator places a point relative to an entity's node, and how the settings that
 * drive it are stored and read back. The placement tests put a known matrix on a node, bind a
 * locator to that entity and a settings object, and compare the resulting matrix with hand-worked
 * rows or with a scalar calculation written out in the test. Matrices use the row convention: rows
 * 0 to 2 are the X, Y and Z axes with their scale, row 3 is the translation, and a local matrix
 * multiplies the world matrix from the left. The storage tests save one filled object as text,
 * edit that text into older or damaged forms, and check which forms load and what values they
 * give.
 */
#include "Engine/Entities/oCEntity3dLocator.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Entities/oCEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

namespace
{
// The reference every case starts from: a quarter turn about Y, scale 2,
// at (1, 2, 3).
oCMatrix4 LocatorReference()
{
    oCQuaternion q;
    // The angle is in radians. With the scale of 2 the rows become X (0, 0, -2), Y (0, 2, 0), Z
    // (2, 0, 0) and translation (1, 2, 3). The expected values in the placement tests follow from
    // these rows, so a change here means working them out again.
    q.SetFromAngleAxis(std::numbers::pi_v<float> / 2.0f, oCVec3(0.0f, 1.0f, 0.0f));
    oCMatrix4 m4;
    m4.Compose(oCVec3(1.0f, 2.0f, 3.0f), q, oCVec3(2.0f, 2.0f, 2.0f));
    return m4;
}

void ExpectLocatorRow(const oCMatrix4& a_m4, int a_iRow, const oCVec3& a_v3, const char* a_pWhat)
{
    // The tolerance absorbs the rounding of the quaternion and of normalised axes. Only the first
    // three columns are compared; the fourth is covered by the bit-for-bit test, which goes
    // through all 16 elements.
    EXPECT_NEAR(a_m4.At(a_iRow, 0), a_v3.m_fX, 1e-5f) << a_pWhat << " row " << a_iRow;
    EXPECT_NEAR(a_m4.At(a_iRow, 1), a_v3.m_fY, 1e-5f) << a_pWhat << " row " << a_iRow;
    EXPECT_NEAR(a_m4.At(a_iRow, 2), a_v3.m_fZ, 1e-5f) << a_pWhat << " row " << a_iRow;
}

// The class-table entry of the locator settings at another minor version.
std::string LocatorAtMinor(const std::string& a_sText, int a_iMinor)
{
    // The class name, id and version are matched together, so no other class's version is touched.
    // A one-digit minor keeps the text the same length, which lets offsets found in the 1.5 text
    // be used on the result.
    return oReplaceFirst(a_sText, "oCEntity3dLocatorSettings[294240363](1.5)",
                         "oCEntity3dLocatorSettings[294240363](1." + std::to_string(a_iMinor) + ")");
}
} // namespace

// Each row of the table sets at most one override, except the last, which sets orientation and
// scale together to show that the scale value lands on the axes the orientation mode built.
TEST(oCEntity3dLocator, ModesApplyInOrderOnTheReference)
{
    const oCMatrix4 m4Reference = LocatorReference();
    using P = oSEntityLocatorPositionOverride;
    using O = oSEntityLocatorOrientationOverride;
    using S = oSEntityLocatorScaleOverride;
    struct oSCase
    {
        const char* m_pWhat;
        // Both position modes read m_v3Position: WorldPositionValue takes it as the new
        // translation, WorldDecalValue adds it to the old one. With None it has no effect on the
        // expected rows.
        P m_ePosition;
        oCVec3 m_v3Position;
        O m_eOrientation;
        // Used as the direction of the Z axis in mode WorldAtValue. Its length does not matter:
        // (4, 0, 0) gives a Z row of (1, 0, 0).
        oCVec3 m_v3At;
        S m_eScale;
        // Replaces the node's scale instead of multiplying it. Over the reference's scale of 2, a
        // value of 3 gives axes of length 3, not 6, and a value of 0 is raised to 0.01 so that the
        // axes keep a direction.
        float m_fScale;
        // Expected matrix: the scaled X, Y and Z axes, then the translation.
        oCVec3 m_av3Rows[4];
    };
    // In the vertical case Z is (0, 1, 0), and the hint (0, 0, -2) normalises to X = (0, 0, -1). Y
    // is then Z cross X = (-1, 0, 0), which completes the rows listed. A zero direction gives the
    // world axes, so the reference's rotation is dropped there as well as its scale.
    const oSCase aCases[] = {
        {"defaults", P::None, {}, O::None, {0, 0, 1}, S::None, 1.0f,
         {m4Reference.GetRow(0), m4Reference.GetRow(1), m4Reference.GetRow(2), {1, 2, 3}}},
        // The reference's scale goes; its rotation stays (a quaternion taken
        // from the scaled rows would turn about another axis).
        {"locator orientation", P::None, {}, O::LocatorOrientation, {0, 0, 1}, S::None, 1.0f,
         {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 2, 3}}},
        {"at value along X", P::None, {}, O::WorldAtValue, {4, 0, 0}, S::None, 1.0f,
         {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 2, 3}}},
        // Vertical: the reference's X axis (0, 0, -2) is the hint.
        {"at value vertical", P::None, {}, O::WorldAtValue, {0, 1, 0}, S::None, 1.0f,
         {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {1, 2, 3}}},
        {"at value zero", P::None, {}, O::WorldAtValue, {0, 0, 0}, S::None, 1.0f,
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}},
        {"world position", P::WorldPositionValue, {5, 6, 7}, O::None, {0, 0, 1}, S::None, 1.0f,
         {m4Reference.GetRow(0), m4Reference.GetRow(1), m4Reference.GetRow(2), {5, 6, 7}}},
        // World axes, whatever the rotation.
        {"decal", P::WorldDecalValue, {0, 2, 0}, O::None, {0, 0, 1}, S::None, 1.0f,
         {m4Reference.GetRow(0), m4Reference.GetRow(1), m4Reference.GetRow(2), {1, 4, 3}}},
        {"scale zero", P::None, {}, O::None, {0, 0, 1}, S::ScaleValue, 0.0f,
         {{0, 0, -0.01f}, {0, 0.01f, 0}, {0.01f, 0, 0}, {1, 2, 3}}},
        {"scale 3 after the at value", P::None, {}, O::WorldAtValue, {0, 0, 1}, S::ScaleValue, 3.0f,
         {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 2, 3}}},
    };
    for (const oSCase& c : aCases)
    {
        // A new entity, settings object and locator for each row keep one case's modes from
        // leaking into the next. The locator is declared last, so it is destroyed before the two
        // objects it was bound to.
        oCEntity oEntity;
        oEntity.GetNode().SetFromMatrix(m4Reference);
        oCEntity3dLocatorSettings oSettings;
        oSettings.m_ePositionMode = c.m_ePosition;
        oSettings.m_oPositionValue.m_oDefaultValue.SetVec3(c.m_v3Position);
        oSettings.m_eOrientationMode = c.m_eOrientation;
        oSettings.m_oOrientationValue.m_oDefaultValue.SetVec3(c.m_v3At);
        oSettings.m_eScaleMode = c.m_eScale;
        oSettings.m_oScaleValue.m_oDefaultValue.SetFloat(c.m_fScale);
        oCEntity3dLocator oLocator;
        oLocator.Bind(&oEntity, &oSettings);
        oCMatrix4 m4;
        oLocator.ApplyTransform(m4, true);
        for (int iRow = 0; iRow < 4; ++iRow)
            ExpectLocatorRow(m4, iRow, c.m_av3Rows[iRow], c.m_pWhat);
        // Reset must end the binding while the entity and the settings still exist.
        oLocator.Reset();
        EXPECT_FALSE(oLocator.IsBound());
    }
}

// A copy of a bound locator is bound on its own: it places like its source
// after the source is gone. A stored mode that no mode has changes nothing
// (257 is not taken for mode 1).
TEST(oCEntity3dLocator, ACopyIsBoundOnItsOwnAndAnUnknownModeDoesNothing)
{
    const oCMatrix4 m4Reference = LocatorReference();
    oCEntity oEntity;
    oEntity.GetNode().SetFromMatrix(m4Reference);
    oCEntity3dLocatorSettings oSettings;
    oSettings.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
    oSettings.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 2.0f, 0.0f));
    oSettings.m_eOrientationMode = oSEntityLocatorOrientationOverride::WorldAtValue;
    oSettings.m_oOrientationValue.m_oDefaultValue.SetVec3(oCVec3(4.0f, 0.0f, 0.0f));
    auto pSource = std::make_unique<oCEntity3dLocator>();
    pSource->Bind(&oEntity, &oSettings);
    const oCEntity3dLocator oCopy(*pSource);
    // Destroying the source before the copy is used makes the test fail if the copy leaned on the
    // source's binding. The entity and settings stay alive, since the copy still places from them.
    pSource.reset();
    ASSERT_TRUE(oCopy.IsBound());
    oCMatrix4 m4Copy;
    oCopy.ApplyTransform(m4Copy, true);
    // Row 2 is the Z axis: the direction (4, 0, 0) normalised, with the node's scale gone. Row 3
    // is the node's (1, 2, 3) raised by the decal's 2.
    ExpectLocatorRow(m4Copy, 2, oCVec3(1.0f, 0.0f, 0.0f), "copy: at value");
    ExpectLocatorRow(m4Copy, 3, oCVec3(1.0f, 4.0f, 3.0f), "copy: decal");

    // 257 is 0x101, so its low byte is 1. Code that narrowed the stored mode to a byte would take
    // it for a real mode and move the result away from the reference.
    oSettings.m_ePositionMode = oSEntityLocatorPositionOverride(257);
    oSettings.m_eOrientationMode = oSEntityLocatorOrientationOverride(257);
    oSettings.m_eScaleMode = oSEntityLocatorScaleOverride(257);
    // Differs from the node's scale of 2, so a scale applied by mistake would show in the axis
    // rows.
    oSettings.m_oScaleValue.m_oDefaultValue.SetFloat(3.0f);
    oCEntity3dLocator oUnknown;
    oUnknown.Bind(&oEntity, &oSettings);
    oCMatrix4 m4;
    oUnknown.ApplyTransform(m4, true);
    for (int iRow = 0; iRow < 4; ++iRow)
        ExpectLocatorRow(m4, iRow, m4Reference.GetRow(iRow), "unknown modes");
}

TEST(oCEntity3dLocator, LocalTransformIsInTheLocatedFrame)
{
    oCEntity oEntity;
    oEntity.GetNode().SetFromMatrix(LocatorReference());
    oCEntity3dLocatorSettings oSettings;
    // One unit along local Z. Row 2 of the reference is (2, 0, 0), so the point moves from (1, 2,
    // 3) to (3, 2, 3).
    oSettings.m_oLocalTransform.AddPosition(0.0f, 0.0f, 1.0f);
    oCEntity3dLocator oLocator;
    oLocator.Bind(&oEntity, &oSettings);
    oCMatrix4 m4;
    // Local Z (0, 0, 1) is world X, times the scale 2.
    oLocator.ApplyTransform(m4, true);
    ExpectLocatorRow(m4, 3, oCVec3(3.0f, 2.0f, 3.0f), "with local");
    // The flag leaves out only the local transform; position, orientation and scale overrides are
    // still applied, as the bit-for-bit test shows for the position modes.
    oLocator.ApplyTransform(m4, false);
    ExpectLocatorRow(m4, 3, oCVec3(1.0f, 2.0f, 3.0f), "without local");
    // A decal moves the frame the local transform hangs in.
    oSettings.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
    oSettings.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 2.0f, 0.0f));
    // Binding again without a Reset in between has to work. The decal adds 2 to world Y before the
    // local offset is applied: (1, 2, 3) becomes (1, 4, 3), then (3, 4, 3).
    oLocator.Bind(&oEntity, &oSettings);
    {
        oCMatrix4 m4Decal;
        // GetWorldPosition includes the local transform. Its vector is put into a matrix only so
        // that the row helper can check it.
        m4Decal.SetTranslationPart(oLocator.GetWorldPosition());
        ExpectLocatorRow(m4Decal, 3, oCVec3(3.0f, 4.0f, 3.0f), "decal");
    }
    // The node is followed: a moved entity node moves the located point.
    oEntity.GetNode().SetTranslation(oCVec3(0.0f, 0.0f, 0.0f));
    // There is no new Bind after the node moved: the locator has to read the node at each call. X
    // is 0 from the node plus 2 from the scaled local offset.
    EXPECT_NEAR(oLocator.GetWorldPosition().m_fX, 2.0f, 1e-5f);
    oLocator.Reset();
    // Unbound: the identity.
    oLocator.ApplyTransform(m4, false);
    // m4 still holds the earlier placement, so this also shows that an unbound locator overwrites
    // its output instead of leaving it as it was.
    EXPECT_EQ(m4, oCMatrix4());
}

// The placement without orientation or scale override is the general
// one's arithmetic bit for bit: the node's world matrix, the position
// override written or added (each translation element the left operand),
// then oCMatrix4::Multiply's sums with the local matrix. Signed zeros, NaNs
// and infinities in the override and in the local transform must come out
// as that scalar reference gives them (a NaN as some NaN).
TEST(oCEntity3dLocator, ThePlacementIsTheGeneralArithmeticBitForBit)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    using P = oSEntityLocatorPositionOverride;
    const P aeModes[] = {P::None, P::WorldPositionValue, P::WorldDecalValue};
    // The values probe the addition. For a decal on the node's X of -0, +0 gives +0 while -0 gives
    // -0, so skipping the addition for a zero value would change the sign bit in the first case.
    const oCVec3 av3Values[] = {{0.0f, 2.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {fNaN, fInf, -fInf}, {-1.0f, 0.0f, 1e30f}};
    // An infinite or NaN local position spreads through the products. Infinity times a 0 in the
    // world matrix's fourth column is NaN, so even element 15 stops being 1; a shortcut that
    // assumed an affine result and wrote the constant there would fail.
    const oCVec3 av3Local[] = {{0.0f, 0.0f, 1.0f}, {-0.0f, 0.0f, -0.0f}, {fInf, -0.0f, fNaN}};
    // The node at (-0, 0, -0): a decal of +0 turns -0 into +0.
    oCMatrix4 m4Reference = LocatorReference();
    m4Reference.SetTranslationPart(oCVec3(-0.0f, 0.0f, -0.0f));
    oCEntity oEntity;
    oEntity.GetNode().SetFromMatrix(m4Reference);
    oEntity.GetNode().RecomputeNow(true);
    // Bits equal (so zeros by sign and infinities by sign), or both NaN: which
    // of two NaNs a sum keeps is the compiler's choice of operand order.
    const auto fnSame = [](float a_fA, float a_fB) {
        // The byte comparison tells +0 from -0, which == treats as equal. The second half is
        // needed because two NaNs can differ in sign or payload bits.
        return std::memcmp(&a_fA, &a_fB, sizeof(float)) == 0 || (std::isnan(a_fA) && std::isnan(a_fB));
    };
    for (const P eMode : aeModes)
        for (const oCVec3& v3Value : av3Values)
            for (const oCVec3& v3Local : av3Local)
            {
                oCEntity3dLocatorSettings oSettings;
                oSettings.m_ePositionMode = eMode;
                oSettings.m_oPositionValue.m_oDefaultValue.SetVec3(v3Value);
                oSettings.m_oLocalTransform.AddPosition(v3Local.m_fX, v3Local.m_fY, v3Local.m_fZ);
                // A rotation about Y fills the local axes with inexact values, so products and
                // sums really round and a different order of additions can show up in the last
                // bit.
                oSettings.m_oLocalTransform.m_oAngleY.m_oDefaultValue.SetFloat(0.7f);
                oCEntity3dLocator oLocator;
                oLocator.Bind(&oEntity, &oSettings);
                // The expected local matrix comes from a listener bound directly to the picker, so
                // the comparison tests how the locator combines the two matrices and not how the
                // local one is built.
                oCEntity3dTransformListener oListener;
                oListener.Bind(nullptr, &oSettings.m_oLocalTransform);
                const oCMatrix4 m4Local = oListener.GetMatrix();
                oListener.Unbind();
                // A copy of the node's matrix, so that the overrides below change only the
                // expected value and the node serves all 36 combinations unchanged.
                oCMatrix4 m4World = oEntity.GetNode().GetWorldTransform();
                if (eMode == P::WorldPositionValue)
                    m4World.SetTranslationPart(v3Value);
                else if (eMode == P::WorldDecalValue)
                    m4World.SetTranslationPart(oCVec3(m4World.At(3, 0) + v3Value.m_fX, m4World.At(3, 1) + v3Value.m_fY,
                                                      m4World.At(3, 2) + v3Value.m_fZ));
                oCMatrix4 m4Expected;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                    {
                        // The four products are added strictly from left to right. Floating-point
                        // addition is not associative, so regrouping these sums could change the
                        // last bit and make the reference disagree with the locator.
                        float f = m4Local.At(i, 0) * m4World.At(0, j);
                        f = f + m4Local.At(i, 1) * m4World.At(1, j);
                        f = f + m4Local.At(i, 2) * m4World.At(2, j);
                        m4Expected.At(i, j) = f + m4Local.At(i, 3) * m4World.At(3, j);
                    }
                oCMatrix4 m4WithLocal, m4WithoutLocal;
                oLocator.ApplyTransform(m4WithLocal, true);
                oLocator.ApplyTransform(m4WithoutLocal, false);
                for (int i = 0; i < 16; ++i)
                {
                    EXPECT_TRUE(fnSame(m4WithLocal[i], m4Expected[i]))
                        << "mode " << int(eMode) << " value " << v3Value.m_fX << " " << v3Value.m_fY << " "
                        << v3Value.m_fZ << " local " << v3Local.m_fX << " element " << i << ": " << m4WithLocal[i]
                        << " vs " << m4Expected[i];
                    // Without the local transform the result must be exactly the world matrix
                    // after the position override, with no product by an identity: infinity times
                    // 0 would turn finite elements' neighbours into NaN.
                    EXPECT_TRUE(fnSame(m4WithoutLocal[i], m4World[i]))
                        << "mode " << int(eMode) << " without local, element " << i << ": " << m4WithoutLocal[i]
                        << " vs " << m4World[i];
                }
                oLocator.Reset();
            }
}

TEST(oCEntity3dLocatorSettings, SetOwnerReachesEveryPicker)
{
    oCEntity3dLocatorSettings oSettings;
    // Set to true first, so that the later check shows SetOwner clearing it and not merely a
    // default of false.
    oSettings.m_oPositionRef.m_oCpnt.m_bMandatory = true;
    // Serves as a recognisable non-null address: the expectations compare the pointer and never
    // use what it points to.
    auto* pOwner = reinterpret_cast<oIEntityCpntSettings*>(&oSettings);
    oSettings.SetOwner(pOwner);
    EXPECT_EQ(oSettings.m_pOwner, pOwner);
    EXPECT_EQ(oSettings.m_oPositionRef.m_oCpnt.m_pOwner, pOwner);
    EXPECT_FALSE(oSettings.m_oPositionRef.m_oCpnt.m_bMandatory);
    EXPECT_EQ(oSettings.m_oOrientationRef.m_oCpnt.m_pOwner, pOwner);
    EXPECT_EQ(oSettings.m_oScaleValue.m_pOwner, pOwner);
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::PartCount; ++i)
        EXPECT_EQ(oSettings.m_oLocalTransform.Part(i).m_pOwner, pOwner) << i;
    // A copy is member by member.
    oSettings.m_eScaleMode = oSEntityLocatorScaleOverride::ScaleValue;
    oSettings.m_oPositionRef.m_sName.Assign(oSStringRef("Hand"));
    // Made after the mode and name were changed, so both must come from the source and not from
    // default construction.
    const oCEntity3dLocatorSettings oCopy(oSettings);
    EXPECT_EQ(oCopy.m_eScaleMode, oSEntityLocatorScaleOverride::ScaleValue);
    EXPECT_STREQ(oCopy.m_oPositionRef.m_sName.GetText(), "Hand");
}

TEST(oCEntity3dLocatorSettings, EveryStoredVersionReads)
{
    // The fields filled here differ from their defaults, so one that is lost or read out of order
    // changes the text or a later expectation. The position mode stays None, stored as 0, which
    // the search for the first integer below relies on.
    oCEntity3dLocatorSettings oOut;
    oOut.m_eOrientationMode = oSEntityLocatorOrientationOverride::WorldAtValue;
    oOut.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    oOut.m_eScaleMode = oSEntityLocatorScaleOverride::ScaleValue;
    oOut.m_oScaleValue.m_oDefaultValue.SetFloat(2.0f);
    oOut.m_oLocalTransform.AddPosition(0.5f, 0.0f, 0.0f);
    oOut.m_oPositionRef.m_m4Offset.SetTranslation(oCVec3(7.0f, 8.0f, 9.0f));
    oOut.m_oPositionRef.m_sName.Assign(oSStringRef("Hand"));
    const std::string sText = oSaveText(&oOut);
    ASSERT_NE(sText.find("oCEntity3dLocatorSettings[294240363](1.5)"), std::string::npos) << sText;
    {
        oCEntity3dLocatorSettings oText, oBinary;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
        // Comparing saved text covers the stored fields at once, without listing them. The binary
        // form is checked the same way, by saving the loaded object as text.
        EXPECT_EQ(oSaveText(&oText), sText);
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    // The position mode is the first integer of the file (the reference
    // holds none); the modes of 1.2 are plain integers.
    const std::size_t uMode = sText.find("i|(null)=0\n");
    ASSERT_NE(uMode, std::string::npos);
    auto WithPositionMode = [&](const std::string& a_s, const char* a_pMode) {
        // uMode was measured in the 1.5 text. It still fits the older versions because changing
        // the minor digit does not shift anything.
        std::string s = a_s;
        s.replace(uMode, std::string("i|(null)=0\n").size(), std::string("i|(null)=") + a_pMode + "\n");
        return s;
    };
    // The local transform is the root's last object.
    const std::size_t uClass = sText.find("=oCEntity3dTransformPicker[");
    ASSERT_NE(uClass, std::string::npos);
    // Takes the digits between "*Class" and the equals sign; the 6 is the length of "*Class". An
    // entry "*Class4=oCEntity3dTransformPicker[" would give "4", and the object would then be
    // found by "(null)=C4" followed by its opening brace.
    const std::string sIndex = sText.substr(sText.rfind("*Class", uClass) + 6, uClass - sText.rfind("*Class", uClass) - 6);
    const std::size_t uLocal = sText.find("(null)=C" + sIndex + "\n{");
    ASSERT_NE(uLocal, std::string::npos) << sIndex;
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
        // False means that loading must fail; the expected values after it are then placeholders
        // that are never compared.
        bool m_bReads;
        oSEntityLocatorPositionOverride m_ePosition;
        float m_fScaleValue;
        float m_afLocal[4]; // position X, Y, Z and scale X
    };
    // The saved object has scale value 2, local X 0.5, position value (1, 2, 3) and reference
    // offset (7, 8, 9). Up to 1.4 the 2 moves to local scale X and the scale value becomes 1, so
    // the scale is not applied twice. Mode 3 in 1.2 adds the position value to the local position:
    // 0.5 + 1 = 1.5, then 2 and 3. Other unknown modes in 1.2 load as None, while from 1.3 on they
    // make loading fail. The cut texts get a closing brace, so only the local transform is absent.
    const oSCase aCases[] = {
        {"1.5", sText, true, oSEntityLocatorPositionOverride::None, 2.0f, {0.5f, 0, 0, 1}},
        // Before 1.5 the scale value moves into the local scale.
        {"1.4", LocatorAtMinor(sText, 4), true, oSEntityLocatorPositionOverride::None, 1.0f, {0.5f, 0, 0, 2}},
        {"1.3 decal", WithPositionMode(LocatorAtMinor(sText, 3), "2"), true,
         oSEntityLocatorPositionOverride::WorldDecalValue, 1.0f, {0.5f, 0, 0, 2}},
        // The fourth mode of 1.2 becomes a local offset by the position value.
        {"1.2 mode 3", WithPositionMode(LocatorAtMinor(sText, 2), "3"), true, oSEntityLocatorPositionOverride::None,
         1.0f, {1.5f, 2, 3, 2}},
        {"1.2 mode 7", WithPositionMode(LocatorAtMinor(sText, 2), "7"), true, oSEntityLocatorPositionOverride::None,
         1.0f, {0.5f, 0, 0, 2}},
        {"1.2 mode -1", WithPositionMode(LocatorAtMinor(sText, 2), "-1"), true,
         oSEntityLocatorPositionOverride::None, 1.0f, {0.5f, 0, 0, 2}},
        {"1.3 mode 3", WithPositionMode(LocatorAtMinor(sText, 3), "3"), false, {}, 0.0f, {}},
        {"1.5 mode 3", WithPositionMode(sText, "3"), false, {}, 0.0f, {}},
        // 1.0 has no local transform: the reference's offset gives it.
        {"1.0", LocatorAtMinor(sText.substr(0, uLocal) + "}\n", 0), true, oSEntityLocatorPositionOverride::None, 1.0f,
         {7, 8, 9, 2}},
        {"1.5 cut", sText.substr(0, uLocal) + "}\n", false, {}, 0.0f, {}},
    };
    for (const oSCase& c : aCases)
    {
        oCEntity3dLocatorSettings oIn;
        // An assertion, not an expectation: after a wrong load result the field checks would only
        // add noise. The message prints the text that was read.
        ASSERT_EQ(oLoadTextBothForms(c.m_sText, &oIn), c.m_bReads) << c.m_pWhat << "\n" << c.m_sText;
        if (!c.m_bReads)
            continue;
        EXPECT_EQ(oIn.m_ePositionMode, c.m_ePosition) << c.m_pWhat;
        EXPECT_EQ(oIn.m_eOrientationMode, oSEntityLocatorOrientationOverride::WorldAtValue) << c.m_pWhat;
        // The mode stays ScaleValue even where the value moved into the local scale; with a value
        // of 1 it then adds no scale of its own.
        EXPECT_EQ(oIn.m_eScaleMode, oSEntityLocatorScaleOverride::ScaleValue) << c.m_pWhat;
        EXPECT_EQ(oIn.m_oScaleValue.m_oDefaultValue.AsFloat(), c.m_fScaleValue) << c.m_pWhat;
        EXPECT_STREQ(oIn.m_oPositionRef.m_sName.GetText(), "Hand") << c.m_pWhat;
        const oCEntity3dTransformPicker& rLocal = oIn.m_oLocalTransform;
        EXPECT_FLOAT_EQ(rLocal.m_oPositionX.m_oDefaultValue.AsFloat(), c.m_afLocal[0]) << c.m_pWhat;
        EXPECT_FLOAT_EQ(rLocal.m_oPositionY.m_oDefaultValue.AsFloat(), c.m_afLocal[1]) << c.m_pWhat;
        EXPECT_FLOAT_EQ(rLocal.m_oPositionZ.m_oDefaultValue.AsFloat(), c.m_afLocal[2]) << c.m_pWhat;
        EXPECT_FLOAT_EQ(rLocal.m_oScaleX.m_oDefaultValue.AsFloat(), c.m_afLocal[3]) << c.m_pWhat;
        // Uniform: only X scales.
        EXPECT_FLOAT_EQ(rLocal.m_oScaleY.m_oDefaultValue.AsFloat(), 1.0f) << c.m_pWhat;
    }
    // Orientation and scale modes out of range fail at every version.
    const std::size_t uOrientation = sText.find("i|(null)=2\n", uMode);
    ASSERT_NE(uOrientation, std::string::npos);
    std::string sBad = sText;
    sBad.replace(uOrientation, 11, "i|(null)=3\n");
    oCEntity3dLocatorSettings oBad;
    EXPECT_FALSE(oLoadTextBothForms(sBad, &oBad));
}

TEST(oCEntity3dNodeCpntLocatorSettings, StoredVersionsAndFormerNames)
{
    oCEntity3dNodeCpntLocatorSettings oOut;
    oOut.m_oCpnt.m_sSelection = oCHashId(oSStringRef("Body"));
    oOut.m_sName.Assign(oSStringRef("Hand"));
    oOut.m_m4Offset.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    const std::string sText = oSaveText(&oOut);
    const std::string sClass = "oCEntity3dNodeCpntLocatorSettings[262619165](1.2)";
    ASSERT_NE(sText.find(sClass), std::string::npos) << sText;
    // 1.1 stores one more bool after the offset (the root's last value).
    const std::string s11 = oReplaceFirst(sText, "(1.2)", "(1.1)").substr(0, sText.size() - 2) + "b|(null)=1\n}\n";
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
        bool m_bReads;
    };
    // Only 1.1 carries the extra bool: 1.0 loads without it, 1.1 does not. The renamed texts keep
    // the same class id, and the last one shows that the id alone is not enough and that an
    // accepted name must match in full, not just as a prefix.
    const oSCase aCases[] = {
        {"1.2", sText, true},
        {"1.1", s11, true},
        {"1.0", oReplaceFirst(sText, "(1.2)", "(1.0)"), true},
        {"1.1 without its bool", oReplaceFirst(sText, "(1.2)", "(1.1)"), false},
        {"oCAnimaticMeshLocator", oReplaceFirst(sText, "oCEntity3dNodeCpntLocatorSettings", "oCAnimaticMeshLocator"),
         true},
        {"oCEntity3dNodeLocator", oReplaceFirst(sText, "oCEntity3dNodeCpntLocatorSettings", "oCEntity3dNodeLocator"),
         true},
        {"oC3dGraphicObjectCpntLocator",
         oReplaceFirst(sText, "oCEntity3dNodeCpntLocatorSettings", "oC3dGraphicObjectCpntLocator"), true},
        {"another name", oReplaceFirst(sText, "oCEntity3dNodeCpntLocatorSettings", "oCEntity3dNodeLocatorX"), false},
    };
    for (const oSCase& c : aCases)
    {
        oCEntity3dNodeCpntLocatorSettings oIn;
        ASSERT_EQ(oLoadTextBothForms(c.m_sText, &oIn), c.m_bReads) << c.m_pWhat << "\n" << c.m_sText;
        if (!c.m_bReads)
            continue;
        EXPECT_STREQ(oIn.m_oCpnt.m_sSelection.GetNameString().GetText(), "Body") << c.m_pWhat;
        EXPECT_STREQ(oIn.m_sName.GetText(), "Hand") << c.m_pWhat;
        EXPECT_EQ(oIn.m_m4Offset.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f)) << c.m_pWhat;
    }
    // A reference naming nothing, or no 3D node component, is the entity's
    // own node.
    oCEntity oEntity;
    // The settings select "Body", but nothing has been added to this entity, so Resolve falls back
    // to its own node. Bone -1 means no bone, even though the name "Hand" is set. With no entity
    // there is no node to fall back to, and the result is null.
    EXPECT_EQ(oOut.Resolve(&oEntity).m_pNode, &oEntity.GetNode());
    EXPECT_EQ(oOut.Resolve(&oEntity).m_iBone, -1);
    EXPECT_EQ(oOut.Resolve(nullptr).m_pNode, nullptr);
}
