// The older binary layouts of the projectile, projectile launcher and GPN
// projectile attack settings, written value by value at each class version
// and read back: each version brings its own fields and leaves the fields it
// lacks at their defaults; the fields a version stored and later dropped are
// read past, the ones it stored elsewhere converted.
#include "Engine/Entities/Action/oCEntityCpntGpnProjectileAttack.h"
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"
#include "Engine/Entities/Action/oCEntityCpntProjectileAttack.h"
#include "Engine/Entities/oCpntLayoutDonors.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
const char* oProjectileLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}

// A collision filter as it is stored: its version word (1), the profile
// (custom), the group and the mask.
void oProjectileLayoutFilter(oCBinaryFileBuilder& a_rFile, std::uint16_t a_u16Group, std::uint16_t a_u16Mask)
{
    a_rFile.Word(1).Word(0xFFFFFFFFu).Word(a_u16Group).Word(a_u16Mask);
}
} // namespace

// Projectile: the hit and damage pickers, gravity, damping, the stuck
// duration, the life time and the two filters from 1.0; the hit-ground
// picker from 1.1; the two offset pickers from 1.2 (older: -0.1 and 0.1).
TEST(oProjectileLayouts, ProjectileAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntProjectileSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("projectile 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the hit
        // (3), damage (4) and hit-ground (5) pickers, the forward (6) and
        // backward (7) offsets.
        oCEntityCpntProjectileSettings oCurrent;
        oCurrent.m_oCollisionForwardOffset.m_oDefaultValue.SetFloat(-0.4f);
        oCurrent.m_oCollisionBackwardOffset.m_oDefaultValue.SetFloat(0.6f);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 8u);
        oFile.Version(oCEntityCpntProjectileSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CpntPicker("OnHit")
            .CpntPicker("Damage");
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Float(4.0f).Float(0.5f).Float(1.5f).Float(6.0f);
        oProjectileLayoutFilter(f, 2, 0x30);
        oProjectileLayoutFilter(f, 4, 0x01);
        if (uMinor >= 1)
            oFile.CpntPicker("OnGround");
        if (uMinor >= 2)
            oFile.CurrentChild(6).CurrentChild(7);

        oWriteLayoutSeed(oFile.Bytes(), 0x89, "oEntityCollisionSettingsLoadFuzz",
                         "layout-projectile-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntProjectileSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oActivateOnHitCpnt), "OnHit");
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oDamageSettingsCpnt), "Damage");
        EXPECT_EQ(oLoaded.m_fGravity, 4.0f);
        EXPECT_EQ(oLoaded.m_fDamping, 0.5f);
        EXPECT_EQ(oLoaded.m_fStuckInGroundDuration, 1.5f);
        EXPECT_EQ(oLoaded.m_fMaxLifeTime, 6.0f);
        EXPECT_EQ(oLoaded.m_oChekColliderFilter.m_u16Mask, 0x30);
        EXPECT_EQ(oLoaded.m_oGroundColliderFilter.m_u16Group, 4);
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oActivateOnHitGroundCpnt), uMinor >= 1 ? "OnGround" : "");
        EXPECT_EQ(oLoaded.m_oCollisionForwardOffset.m_oDefaultValue.AsFloat(), uMinor >= 2 ? -0.4f : -0.1f);
        EXPECT_EQ(oLoaded.m_oCollisionBackwardOffset.m_oDefaultValue.AsFloat(), uMinor >= 2 ? 0.6f : 0.1f);
    }
}

// Projectile launcher: the template; an old node locator up to 1.3 (copied
// into the locator), the locator from 1.4; the speed as a bare float (up to
// 1.2 the speed picker's constant, read past later); the damage picker; the
// direction picker from 1.1, can-hit-owner from 1.2 (older: true), the speed
// picker from 1.3.
TEST(oProjectileLayouts, LauncherAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntProjectileAttackSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("projectile launcher 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // locator (3), the damage picker (4), the direction (5) and speed
        // (6) pickers; the template is stored inline after the aux values.
        oCEntityCpntProjectileAttackSettings oCurrent;
        oCurrent.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(1);
        oCurrent.m_oDirection.m_oDefaultValue.SetVec3(oCVec3(0.0f, 1.0f, 0.0f));
        oCurrent.m_oSpeed.m_oDefaultValue.SetFloat(33.0f);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 7u);
        oSNodeLocatorDonor oOldLocator("Muzzle", "Tip", oCVec3(0.0f, 0.0f, 2.0f));
        oFile.Version(oCEntityCpntProjectileAttackSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CurrentGap(2, 16);
        if (uMinor >= 4)
            oFile.CurrentChild(3);
        else
            oFile.Graft(oOldLocator.m_oFile, oSNodeLocatorDonor::Index);
        oFile.Fields().Float(21.0f);
        oFile.CpntPicker("Damage");
        if (uMinor >= 1)
            oFile.CurrentChild(5);
        if (uMinor >= 2)
            oFile.Fields().Byte(0);
        if (uMinor >= 3)
            oFile.CurrentChild(6);

        oWriteLayoutSeed(oFile.Bytes(), 0x8A, "oEntityCollisionSettingsLoadFuzz",
                         "layout-projectile-launcher-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntProjectileAttackSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        if (uMinor >= 4)
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oSEntityLocatorPositionOverride(1));
        else
        {
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oCEntity3dLocatorSettings().m_ePositionMode);
            EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oLocator.m_oPositionRef.m_oCpnt), "Muzzle");
            EXPECT_STREQ(oLoaded.m_oLocator.m_oPositionRef.m_sName.c_str(), "Tip");
            EXPECT_EQ(oLoaded.m_oLocator.m_oLocalTransform.m_oPositionZ.m_oDefaultValue.AsFloat(), 2.0f);
        }
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oDamageSettingsCpnt), "Damage");
        EXPECT_EQ(oLoaded.m_oDirection.m_oDefaultValue.AsVec3().m_fY, uMinor >= 1 ? 1.0f : 0.0f);
        EXPECT_EQ(oLoaded.m_bCanHitOwner, uMinor < 2);
        EXPECT_EQ(oLoaded.m_oSpeed.m_oDefaultValue.AsFloat(), uMinor >= 3 ? 33.0f : 21.0f);
    }
}

// GPN projectile attack: 1.0 alone begins with an obsolete locator, dropped;
// the width picker, ignore-radius, the GPN filter, the damage and hit
// pickers; the physics filter from 1.3; the GPN collision filter and its
// picker from 1.2; the physics collision and collision damage pickers from
// 1.4.
TEST(oProjectileLayouts, GpnProjectileAttackAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGpnProjectileAttackSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("GPN projectile attack 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // width picker (3), the GPN filter (4), the damage (5) and hit (6)
        // pickers, the GPN collision filter (7), the GPN collision (8),
        // physics collision (9) and collision damage (10) pickers.
        oCEntityCpntGpnProjectileAttackSettings oCurrent;
        oCurrent.m_oAttackWidth.m_oDefaultValue.SetFloat(0.75f);
        oCurrent.m_oGpnFilter.m_iGpnId = 4;
        oCurrent.m_oGpnCollisionFilter.m_iGpnId = 5;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 11u);
        // An obsolete locator: a locator settings object as the launcher
        // stores it (its fourth object).
        oCEntityCpntProjectileAttackSettings oLocatorDonor;
        oCCpntLayoutFile oLocators(oLocatorDonor);
        oFile.Version(oCEntityCpntGpnProjectileAttackSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {});
        if (uMinor == 0)
            oFile.Graft(oLocators, 3);
        oFile.CurrentChild(3);
        oFile.Fields().Byte(1);
        oFile.CurrentChild(4).CpntPicker("Damage").CpntPicker("OnHit");
        if (uMinor >= 3)
            oProjectileLayoutFilter(oFile.Fields(), 6, 0x42);
        if (uMinor >= 2)
            oFile.CurrentChild(7).CpntPicker("OnGpnCollision");
        if (uMinor >= 4)
            oFile.CpntPicker("OnPhysicCollision").CpntPicker("CollisionDamage");

        oWriteLayoutSeed(oFile.Bytes(), 0x88, "oEntityCollisionSettingsLoadFuzz",
                         "layout-gpn-projectile-attack-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnProjectileAttackSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_oAttackWidth.m_oDefaultValue.AsFloat(), 0.75f);
        EXPECT_TRUE(oLoaded.m_bIgnoreGpnRadius);
        EXPECT_EQ(oLoaded.m_oGpnFilter.m_iGpnId, 4);
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oDamageSettingsCpnt), "Damage");
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oActivateOnHitCpnt), "OnHit");
        EXPECT_EQ(oLoaded.m_oPhysicCollisionFilter.m_u16Group, uMinor >= 3 ? 6 : 0);
        EXPECT_EQ(oLoaded.m_oPhysicCollisionFilter.m_u16Mask, uMinor >= 3 ? 0x42 : 0);
        EXPECT_EQ(oLoaded.m_oGpnCollisionFilter.m_iGpnId, uMinor >= 2 ? 5 : oCGpnFilter().m_iGpnId);
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oActivateOnGpnCollisionCpnt), uMinor >= 2 ? "OnGpnCollision" : "");
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oActivateOnPhysicCollisionCpnt),
                     uMinor >= 4 ? "OnPhysicCollision" : "");
        EXPECT_STREQ(oProjectileLayoutSelection(oLoaded.m_oCollisionDamageSettingsCpnt),
                     uMinor >= 4 ? "CollisionDamage" : "");
    }
}
