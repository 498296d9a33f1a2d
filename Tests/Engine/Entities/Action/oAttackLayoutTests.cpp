// The older binary layouts of the collision attack, zone attack and GPN
// attack settings, written value by value at each class version and read
// back: each version brings its own fields and leaves the fields it lacks at
// their defaults.
#include "Engine/Entities/Action/oCEntityCpntCollisionAttack.h"
#include "Engine/Entities/Action/oCEntityCpntZoneAttack.h"
#include "Engine/Entities/Action/oCEntityGpnAttack.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntNavMeshRebuilder.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
const char* oAttackLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}
} // namespace

// Collision attack: the contact, damage and volume pickers from 0; version 0
// alone then stores the auto-deactivate flag; the stop-at-first-hit flag
// from 2, the hit picker from 3.
TEST(oAttackLayouts, CollisionAttackAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntCollisionAttackSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("collision attack 1." + std::to_string(uMinor));
        oCEntityCpntCollisionAttackSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oCCpntLayoutFile::oSBase oBase;
        oBase.m_bAutoDeactivate = false;
        oFile.Version(oCEntityCpntCollisionAttackSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, oBase)
            .CpntPicker("OnContact")
            .CpntPicker("Damage")
            .CpntPicker("Volume");
        if (uMinor == 0)
            oFile.Fields().Byte(1);
        if (uMinor >= 2)
            oFile.Fields().Byte(1);
        if (uMinor >= 3)
            oFile.CpntPicker("OnHit");

        oWriteLayoutSeed(oFile.Bytes(), 0x84, "oEntityCollisionSettingsLoadFuzz",
                         "layout-collision-attack-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntCollisionAttackSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_bAutoDeactivate, uMinor == 0);
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnContactCpnt), "OnContact");
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oDamageSettingsCpnt), "Damage");
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oCollisionVolumeCpnt), "Volume");
        EXPECT_EQ(oLoaded.m_bStopAtFirstHit, uMinor >= 2);
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnHitCpnt), uMinor >= 3 ? "OnHit" : "");
    }
}

// Zone attack 1.2 to 1.5: (1.3 alone: the auto-deactivate flag) the hit
// picker, from 1.5 the miss picker, then a single source (damage and
// traverser pickers) that becomes the one GPN attack; the hit-once flag
// stays true.
TEST(oAttackLayouts, ZoneAttackWithASingleSource)
{
    for (std::uint32_t uMinor = 2; uMinor <= 5; ++uMinor)
    {
        SCOPED_TRACE("zone attack 1." + std::to_string(uMinor));
        oCEntityCpntZoneAttackSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oCCpntLayoutFile::oSBase oBase;
        oBase.m_bAutoDeactivate = false;
        oFile.Version(oCEntityCpntZoneAttackSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, oBase);
        if (uMinor == 3)
            oFile.Fields().Byte(1);
        oFile.CpntPicker("OnHit");
        if (uMinor >= 5)
            oFile.CpntPicker("OnMiss");
        oFile.CpntPicker("Damage").CpntPicker("Traverser");

        oWriteLayoutSeed(oFile.Bytes(), 0x85, "oEntityCollisionSettingsLoadFuzz",
                         "layout-zone-attack-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntZoneAttackSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_EQ(oLoaded.m_bAutoDeactivate, uMinor == 3);
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnHitCpnt), "OnHit");
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnMissCpnt), uMinor >= 5 ? "OnMiss" : "");
        EXPECT_TRUE(oLoaded.m_bHitOnce);
        ASSERT_EQ(oLoaded.m_vpGpnAttacks.Count(), 1u);
        ASSERT_NE(oLoaded.m_vpGpnAttacks[0], nullptr);
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_vpGpnAttacks[0]->m_oDamageSettingsCpnt), "Damage");
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_vpGpnAttacks[0]->m_oGpnTraverserCpnt), "Traverser");
        EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_vpGpnAttacks[0]->m_oActivateOnTargetCpnt), "");
    }
}

// Zone attack 1.0 and 1.1: the hit picker, an obsolete array (empty here),
// the single source's damage picker (1.0: then a float, dropped) without a
// traverser picker, then a flag, a value picker, four floats and two
// node-component locators, all dropped. The source becomes the one GPN
// attack, its traverser taken from the entity as for every unnamed picker.
TEST(oAttackLayouts, ZoneAttackBeforeTheSourceNamedItsTraverser)
{
    oCEntityCpntHitPointSettings oValueDonor;
    oCCpntLayoutFile oValues(oValueDonor);
    oCEntityCpntNavMeshRebuilderSettings oLocatorDonor;
    oCCpntLayoutFile oLocators(oLocatorDonor);
    for (std::uint32_t uMinor = 0; uMinor <= 1; ++uMinor)
        for (const bool bTypeBlock : {false, true})
        {
            SCOPED_TRACE("zone attack 1." + std::to_string(uMinor) + (bTypeBlock ? ", array with a type block" : ""));
            oCEntityCpntZoneAttackSettings oCurrent;
            oCCpntLayoutFile oFile(oCurrent);
            ASSERT_TRUE(oFile.IsValid());
            oFile.Version(oCEntityCpntZoneAttackSettings::ClassId, uMinor)
                .Base(oIEntityCpntSettings::VersionMinor, {})
                .CpntPicker("OnHit");
            // An older saver's array: the type block (its mark, the element
            // class and two words, the count), then the elements and a word.
            if (bTypeBlock)
                oFile.Fields().Word(0xAABB1111u).String("oISerializable").Word(1).Word(0).Word(0);
            else
                oFile.Fields().Word(0);
            if (bTypeBlock)
                oFile.Fields().Word(0);
            oFile.CpntPicker("Damage");
            if (uMinor == 0)
                oFile.Fields().Float(4.0f);
            oFile.Fields().Byte(1);
            oFile.Graft(oValues, 7);
            oFile.Fields().Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f);
            oFile.Graft(oLocators, 3).Graft(oLocators, 3);

            oWriteLayoutSeed(oFile.Bytes(), 0x85, "oEntityCollisionSettingsLoadFuzz",
                             "layout-zone-attack-1." + std::to_string(uMinor) + (bTypeBlock ? "-type-block" : "") +
                                 "-binary");
            oCEntityCpntZoneAttackSettings oLoaded;
            ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
            EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
            EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnHitCpnt), "OnHit");
            EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnMissCpnt), "");
            EXPECT_TRUE(oLoaded.m_bHitOnce);
            ASSERT_EQ(oLoaded.m_vpGpnAttacks.Count(), 1u);
            ASSERT_NE(oLoaded.m_vpGpnAttacks[0], nullptr);
            EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_vpGpnAttacks[0]->m_oDamageSettingsCpnt), "Damage");
            EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_vpGpnAttacks[0]->m_oGpnTraverserCpnt), "");
        }
}

// The obsolete array's elements are not known: a file of 1.0 or 1.1 whose
// array holds any is refused.
TEST(oAttackLayouts, ZoneAttackWithElementsInTheObsoleteArrayIsRefused)
{
    oCEntityCpntZoneAttackSettings oCurrent;
    oCCpntLayoutFile oFile(oCurrent);
    oFile.Version(oCEntityCpntZoneAttackSettings::ClassId, 1).Base(oIEntityCpntSettings::VersionMinor, {});
    oFile.CpntPicker("OnHit").Fields().Word(1).Word(0);
    oWriteLayoutSeed(oFile.Bytes(), 0x85, "oEntityCollisionSettingsLoadFuzz", "layout-zone-attack-1.1-filled-array-binary");
    oCEntityCpntZoneAttackSettings oLoaded;
    EXPECT_FALSE(oLoadBinary(oFile.Bytes(), &oLoaded));
}

// Zone attack 1.6 and 1.7: the sources are owned GPN attacks, referred to by
// the object table; 1.7 brings the hit-once flag. Each source is written at
// GPN attack 1.0 (no target picker) or 1.1.
TEST(oAttackLayouts, ZoneAttackWithOwnedSourcesAtEachGpnAttackVersion)
{
    for (std::uint32_t uMinor = 6; uMinor <= oCEntityCpntZoneAttackSettings::VersionMinor; ++uMinor)
        for (std::uint32_t uAttack = 0; uAttack <= oCEntityGpnAttackSettings::VersionMinor; ++uAttack)
        {
            SCOPED_TRACE("zone attack 1." + std::to_string(uMinor) + ", GPN attack 1." + std::to_string(uAttack));
            oCEntityCpntZoneAttackSettings oCurrent;
            oCurrent.AddGpnAttack();
            oCurrent.AddGpnAttack();
            oCCpntLayoutFile oFile(oCurrent);
            ASSERT_TRUE(oFile.IsValid());
            oFile.Version(oCEntityCpntZoneAttackSettings::ClassId, uMinor)
                .Version(oCEntityGpnAttackSettings::ClassId, uAttack)
                .Base(oIEntityCpntSettings::VersionMinor, {});
            const std::uint32_t uPicker = oFile.ClassIndex("oCEntityCpntPicker");
            for (int i = 0; i < 2; ++i)
            {
                const std::string sN = std::to_string(i);
                oCBinaryFileBuilder& r = oFile.SharedRecords();
                r.Begin().Word(oFile.SharedClass(std::size_t(i)));
                r.Begin().Word(uPicker).String("Damage" + sN).String("").End();
                r.Begin().Word(uPicker).String("Traverser" + sN).String("").End();
                if (uAttack >= 1)
                    r.Begin().Word(uPicker).String("OnTarget" + sN).String("").End();
                r.End();
            }
            oFile.CpntPicker("OnHit").CpntPicker("OnMiss");
            if (uMinor >= 7)
                oFile.Fields().Byte(0);
            oFile.Fields().Word(2).Word(0).Word(1);

            oWriteLayoutSeed(oFile.Bytes(), 0x85, "oEntityCollisionSettingsLoadFuzz",
                             "layout-zone-attack-1." + std::to_string(uMinor) + "-gpn-attack-1." +
                                 std::to_string(uAttack) + "-binary");
            oCEntityCpntZoneAttackSettings oLoaded;
            ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
            EXPECT_STREQ(oAttackLayoutSelection(oLoaded.m_oActivateOnMissCpnt), "OnMiss");
            EXPECT_EQ(oLoaded.m_bHitOnce, uMinor < 7);
            ASSERT_EQ(oLoaded.m_vpGpnAttacks.Count(), 2u);
            for (std::uint32_t i = 0; i < 2; ++i)
            {
                const oCEntityGpnAttackSettings* p = oLoaded.m_vpGpnAttacks[i];
                ASSERT_NE(p, nullptr);
                const std::string sN = std::to_string(i);
                EXPECT_EQ(oAttackLayoutSelection(p->m_oDamageSettingsCpnt), "Damage" + sN);
                EXPECT_EQ(oAttackLayoutSelection(p->m_oGpnTraverserCpnt), "Traverser" + sN);
                EXPECT_EQ(oAttackLayoutSelection(p->m_oActivateOnTargetCpnt), uAttack >= 1 ? "OnTarget" + sN : "");
            }
        }
}
