// The older binary layouts of the damage, hit point and hit ejection
// settings, written value by value at each class version and read back: each
// version brings its own fields and leaves the fields it lacks at their
// defaults; the fields a version stored and later dropped are read past.
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHitEjection.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
constexpr std::uint32_t kHitLayoutBaseMinor = oIEntityCpntSettings::VersionMinor;

// The values the base part was written with.
void oExpectHitLayoutBase(const oIEntityCpntSettings& a_rLoaded)
{
    EXPECT_STREQ(a_rLoaded.GetName().c_str(), "Old");
    EXPECT_TRUE(a_rLoaded.m_bEnabled);
    EXPECT_TRUE(a_rLoaded.m_bPersistent);
    EXPECT_STREQ(a_rLoaded.m_sFolder.c_str(), "Folder");
    EXPECT_EQ(a_rLoaded.m_v4Aux.m_fX, 0.5f);
    EXPECT_EQ(a_rLoaded.m_v4Aux.m_fW, 3.5f);
}

const char* oHitLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}
} // namespace

// Basic damage: the damage from 0, the two pickers from 2, the ejection
// factor and duration from 3, the ejection force from 4, the axis blend from
// 5, a dropped third picker in 6 alone, hit values 2 and 1 from 8, hit value
// 3 and the orientation angles from 9 (before 9 hit value 3 is hit value 2).
TEST(oHitLayouts, BasicDamageAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntBasicDamageSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("basic damage 1." + std::to_string(uMinor));
        oCEntityCpntBasicDamageSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oCEntityCpntBasicDamageSettings::ClassId, uMinor).Base(kHitLayoutBaseMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Float(7.0f);
        if (uMinor >= 4)
            f.Float(250.0f);
        if (uMinor >= 3)
            f.Float(0.5f).Float(0.25f);
        if (uMinor >= 5)
            f.Float(0.75f);
        if (uMinor >= 8)
            f.Float(11.0f);
        if (uMinor >= 9)
            f.Float(12.0f);
        if (uMinor >= 8)
            f.Float(13.0f);
        if (uMinor >= 9)
            f.Float(0.1f).Float(0.2f).Float(0.3f);
        if (uMinor >= 2)
            oFile.CpntPicker("OnDamage").CpntPicker("OnKill");
        if (uMinor == 6)
            oFile.CpntPicker("Dropped");

        oWriteLayoutSeed(oFile.Bytes(), 0x80, "oEntityHitSettingsLoadFuzz",
                         "layout-basic-damage-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntBasicDamageSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        oExpectHitLayoutBase(oLoaded);
        EXPECT_FALSE(oLoaded.m_bAutoDeactivate) << "a base of version 6 keeps its stored flag";
        EXPECT_EQ(oLoaded.m_fDamage, 7.0f);
        EXPECT_EQ(oLoaded.m_fEjectionForce, uMinor >= 4 ? 250.0f : 100.0f);
        EXPECT_EQ(oLoaded.m_fEjectionFactor, uMinor >= 3 ? 0.5f : 0.0f);
        EXPECT_EQ(oLoaded.m_fEjectionDuration, uMinor >= 3 ? 0.25f : 0.0f);
        EXPECT_EQ(oLoaded.m_fEjectionAxisBlend, uMinor >= 5 ? 0.75f : 0.0f);
        EXPECT_EQ(oLoaded.m_fHitParam2, uMinor >= 8 ? 11.0f : 10.0f);
        EXPECT_EQ(oLoaded.m_fHitParam3, uMinor >= 9 ? 12.0f : oLoaded.m_fHitParam2);
        EXPECT_EQ(oLoaded.m_fHitParam1, uMinor >= 8 ? 13.0f : 5.0f);
        EXPECT_EQ(oLoaded.m_v3OrientationAngles.m_fZ, uMinor >= 9 ? 0.3f : 0.0f);
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnDamageCpnt), uMinor >= 2 ? "OnDamage" : "");
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnKillCpnt), uMinor >= 2 ? "OnKill" : "");
    }
}

// The base part's own versions under a basic damage: below 6 the stored
// auto-deactivate flag (from 5) gives way to the kind's default (true), below
// 4 no aux values are stored, below 3 one more flag and below 2 two, below 1
// no folder.
TEST(oHitLayouts, BasicDamageUnderEachBaseVersion)
{
    for (std::uint32_t uBase = 0; uBase <= kHitLayoutBaseMinor; ++uBase)
    {
        SCOPED_TRACE("base 1." + std::to_string(uBase));
        oCEntityCpntBasicDamageSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        oCCpntLayoutFile::oSBase oBase;
        oBase.m_bAutoDeactivate = false;
        oFile.Version(oIEntityCpntSettings::ClassId, uBase).Base(uBase, oBase);
        oFile.Fields().Float(9.0f).Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f).Float(5.0f).Float(6.0f).Float(7.0f);
        oFile.Fields().Float(0.0f).Float(0.0f).Float(0.0f);
        oFile.CpntPicker("A").CpntPicker("B");

        oWriteLayoutSeed(oFile.Bytes(), 0x80, "oEntityHitSettingsLoadFuzz",
                         "layout-basic-damage-base-1." + std::to_string(uBase) + "-binary");
        oCEntityCpntBasicDamageSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_bAutoDeactivate, uBase < 6);
        EXPECT_TRUE(oLoaded.m_bPersistent);
        EXPECT_TRUE(oLoaded.m_bSpareFlag);
        EXPECT_STREQ(oLoaded.m_sFolder.c_str(), uBase >= 1 ? "Folder" : "");
        const oCQuaternion oDefaultAux = oCEntityCpntBasicDamageSettings().m_v4Aux;
        EXPECT_EQ(oLoaded.m_v4Aux.m_fY, uBase >= 4 ? 1.5f : oDefaultAux.m_fY);
        EXPECT_EQ(oLoaded.m_fDamage, 9.0f);
        EXPECT_EQ(oLoaded.m_fHitParam1, 7.0f);
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnKillCpnt), "B");
    }
}

// Hit points: the hittable and death pickers from 0, the damage picker from
// 1, the heal picker from 4; before 5 the maximum is a plain float (the
// picker's default value; the behaviour stays "Fix Ratio"), from 5 a value
// picker and the behaviour; the initial hit points from 6; version 2 alone
// ends with a dropped flag and value picker.
TEST(oHitLayouts, HitPointsAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntHitPointSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("hit point 1." + std::to_string(uMinor));
        // The current save's value pickers (embedded objects 7 and 8: after
        // the base part's three and the four component pickers) carry 250
        // and 40.
        oCEntityCpntHitPointSettings oCurrent;
        oCurrent.m_oMaxHitPoint.m_oDefaultValue.SetFloat(250.0f);
        oCurrent.m_oInitialHitPoint.m_oDefaultValue.SetFloat(40.0f);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 9u);
        oFile.Version(oCEntityCpntHitPointSettings::ClassId, uMinor).Base(kHitLayoutBaseMinor, {});
        oFile.CpntPicker("Body").CpntPicker("OnDeath");
        if (uMinor >= 1)
            oFile.CpntPicker("OnDamage");
        if (uMinor >= 4)
            oFile.CpntPicker("OnHeal");
        if (uMinor < 5)
            oFile.Fields().Float(75.0f);
        else
        {
            oFile.CurrentChild(7);
            oFile.Fields().Word(2);
        }
        if (uMinor >= 6)
            oFile.CurrentChild(8);
        if (uMinor == 2)
        {
            oFile.Fields().Byte(1);
            oFile.CurrentChild(8);
        }

        oWriteLayoutSeed(oFile.Bytes(), 0x82, "oEntityHitSettingsLoadFuzz",
                         "layout-hit-point-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntHitPointSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        oExpectHitLayoutBase(oLoaded);
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oHittableCpnt), "Body");
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnDeathCpnt), "OnDeath");
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnDamageCpnt), uMinor >= 1 ? "OnDamage" : "");
        EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_oActivateOnHealCpnt), uMinor >= 4 ? "OnHeal" : "");
        EXPECT_EQ(oLoaded.m_oMaxHitPoint.m_oDefaultValue.AsFloat(), uMinor >= 5 ? 250.0f : 75.0f);
        EXPECT_EQ(oLoaded.m_eChangeMaxBhv, uMinor >= 5 ? oSEntityCpntHitPointChangeMaxBhv(2)
                                                       : oSEntityCpntHitPointChangeMaxBhv::FixRatio);
        EXPECT_EQ(oLoaded.m_oInitialHitPoint.m_oDefaultValue.AsFloat(), uMinor >= 6 ? 40.0f : 0.0f);
    }
}

// Hit ejection: version 0 holds a further locator before the locator and a
// further float after the force factor, both dropped, and has neither the
// radial force nor the spawners (from 1).
TEST(oHitLayouts, HitEjectionAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntHitEjectionSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("hit ejection 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // locator (3) and the axial, radial and radius pickers (4 to 6).
        oCEntityCpntHitEjectionSettings oCurrent;
        oCurrent.m_oAxialForce.m_oDefaultValue.SetFloat(31.0f);
        oCurrent.m_oRadialForce.m_oDefaultValue.SetFloat(32.0f);
        oCurrent.m_oRadius.m_oDefaultValue.SetFloat(3.0f);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 7u);
        oFile.Version(oCEntityCpntHitEjectionSettings::ClassId, uMinor).Base(kHitLayoutBaseMinor, {});
        if (uMinor == 0)
            oFile.CurrentChild(3);
        oFile.CurrentChild(3).CurrentChild(4);
        if (uMinor >= 1)
            oFile.CurrentChild(5);
        oFile.CurrentChild(6);
        oFile.Fields().Float(2.5f);
        if (uMinor == 0)
            oFile.Fields().Float(-1.0f);
        else
        {
            oFile.Fields().Word(2);
            oFile.CpntPicker("Pieces").CpntPicker("Bonus");
        }

        oWriteLayoutSeed(oFile.Bytes(), 0x83, "oEntityHitSettingsLoadFuzz",
                         "layout-hit-ejection-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntHitEjectionSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        oExpectHitLayoutBase(oLoaded);
        EXPECT_EQ(oLoaded.m_oAxialForce.m_oDefaultValue.AsFloat(), 31.0f);
        EXPECT_EQ(oLoaded.m_oRadialForce.m_oDefaultValue.AsFloat(), uMinor >= 1 ? 32.0f : 100.0f);
        EXPECT_EQ(oLoaded.m_oRadius.m_oDefaultValue.AsFloat(), 3.0f);
        EXPECT_EQ(oLoaded.m_fForceFactor, 2.5f);
        ASSERT_EQ(oLoaded.m_voEntitySpawners.Count(), uMinor >= 1 ? 2u : 0u);
        if (uMinor >= 1)
            EXPECT_STREQ(oHitLayoutSelection(oLoaded.m_voEntitySpawners[1]), "Bonus");
    }
}
