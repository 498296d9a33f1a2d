// The older binary layouts of the GPN traverser component's settings,
// written value by value at each class version and read back: before 1.15
// one traverser of a kind with its dimensions and the common settings as
// separate values, from 1.15 the common settings and owned traversers, from
// 1.17 the owned filters.
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCpntLayoutDonors.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
const char* oTraverserLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}

float oTraverserLayoutFloat(const oCEntityCpntValuePicker& a_rPicker)
{
    return a_rPicker.m_oDefaultValue.AsFloat();
}
} // namespace

// Before 1.15: the GPN Id; value picker A from 1.8; value picker B; the old
// origin (a node locator); a dropped node locator from 1.12; up to 1.4 a
// component picker twice, dropped; use-height from 1.2; the heights from
// 1.1; ignore-own-entity from 1.3; the line-of-sight switch from 1.14;
// ignore-radius from 1.13; the kind from 1.4 (before: Around Position);
// pickers C from 1.6 and D from 1.7; floats E and G from 1.9; two dropped
// pickers from 1.10; the filter's conditions from 1.11. The kind takes its
// dimensions from A to G; the origin also becomes the traverser's; a
// line-of-sight switch that is on becomes a line-of-sight filter. Versions
// 1.4 to 1.14 store the kinds in turn (the minor modulo 5).
TEST(oTraverserLayouts, SingleTraverserBeforeTheCommonSettings)
{
    const oSValuePickerDonor oA(oCEntityValueUnion(1.5f));
    const oSValuePickerDonor oB(oCEntityValueUnion(8.0f));
    const oSValuePickerDonor oC(oCEntityValueUnion(0.7f));
    const oSValuePickerDonor oD(oCEntityValueUnion(12.0f));
    const oSValuePickerDonor oDropped(oCEntityValueUnion(-5.0f));
    const oSNodeLocatorDonor oOrigin("Origin", "", oCVec3(0.0f, 0.0f, 0.0f));
    const oSNodeLocatorDonor oDroppedNode("Dropped", "", oCVec3(0.0f, 0.0f, 0.0f));
    const float fNone = oCEntityCpntValuePicker().m_oDefaultValue.AsFloat();
    for (std::uint32_t uMinor = 0; uMinor < 15; ++uMinor)
    {
        const std::int32_t iKind = uMinor >= 4 ? std::int32_t(uMinor % 5) : 0;
        SCOPED_TRACE("traverser 1." + std::to_string(uMinor) + ", kind " + std::to_string(iKind));
        // A current save without traversers or filters: the old layout
        // refers to no shared object.
        oCEntityCpntGpnTraverserSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oCEntityCpntGpnTraverserSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Word(7);
        if (uMinor >= 8)
            oFile.Graft(oA.m_oFile, oSValuePickerDonor::Index);
        oFile.Graft(oB.m_oFile, oSValuePickerDonor::Index).Graft(oOrigin.m_oFile, oSNodeLocatorDonor::Index);
        if (uMinor >= 12)
            oFile.Graft(oDroppedNode.m_oFile, oSNodeLocatorDonor::Index);
        if (uMinor <= 4)
            oFile.CpntPicker("Dropped").CpntPicker("Dropped");
        if (uMinor >= 2)
            f.Byte(1);
        if (uMinor >= 1)
            f.Float(2.5f).Float(-1.0f);
        if (uMinor >= 3)
            f.Byte(0);
        if (uMinor >= 14)
            f.Byte(1);
        if (uMinor >= 13)
            f.Byte(1);
        if (uMinor >= 4)
            f.Word(std::uint32_t(iKind));
        if (uMinor >= 6)
            oFile.Graft(oC.m_oFile, oSValuePickerDonor::Index);
        if (uMinor >= 7)
            oFile.Graft(oD.m_oFile, oSValuePickerDonor::Index);
        if (uMinor >= 9)
            f.Float(0.3f).Float(0.6f);
        if (uMinor >= 10)
            oFile.Graft(oDropped.m_oFile, oSValuePickerDonor::Index).Graft(oDropped.m_oFile, oSValuePickerDonor::Index);
        // The conditions: counted 32-bit codes, two of which any and one all
        // must hold.
        if (uMinor >= 11)
            f.Word(2).Word(0x11).Word(0x22).Word(1).Word(0x33);

        oWriteLayoutSeed(oFile.Bytes(), 0x85, "oGpnSettingsLoadFuzz",
                         "layout-traverser-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnTraverserSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        const oCEntityGpnTraverserCommonSettings& rCommon = oLoaded.m_oCommon;
        EXPECT_EQ(rCommon.m_oGpnFilter.m_iGpnId, 7);
        ASSERT_EQ(rCommon.m_oGpnFilter.m_vAnyConditions.Count(), uMinor >= 11 ? 2u : 0u);
        ASSERT_EQ(rCommon.m_oGpnFilter.m_vAllConditions.Count(), uMinor >= 11 ? 1u : 0u);
        if (uMinor >= 11)
        {
            EXPECT_EQ(rCommon.m_oGpnFilter.m_vAnyConditions[1], 0x22u);
            EXPECT_EQ(rCommon.m_oGpnFilter.m_vAllConditions[0], 0x33u);
        }
        EXPECT_STREQ(oTraverserLayoutSelection(rCommon.m_oLegacyOriginNode.m_oCpnt), "Origin");
        EXPECT_EQ(rCommon.m_oUseHeightRange.m_oDefaultValue.AsBool(), uMinor >= 2);
        EXPECT_EQ(rCommon.m_fMaxHeight, uMinor >= 1 ? 2.5f : 1.5f);
        EXPECT_EQ(rCommon.m_fMinHeight, uMinor >= 1 ? -1.0f : -0.5f);
        EXPECT_EQ(rCommon.m_bIgnoreOwnEntity, uMinor < 3);
        EXPECT_EQ(rCommon.m_oLegacyLineOfSight.m_oDefaultValue.AsBool(), uMinor >= 14);
        ASSERT_EQ(oLoaded.m_vpFilters.Count(), uMinor >= 14 ? 1u : 0u);
        if (uMinor >= 14)
        {
            const auto* pLos = dynamic_cast<const oCEntityGpnLosFilterSettings*>(oLoaded.m_vpFilters[0]);
            ASSERT_NE(pLos, nullptr);
            EXPECT_TRUE(pLos->m_oEnabled.m_oDefaultValue.AsBool());
        }

        ASSERT_EQ(oLoaded.m_vpTraversers.Count(), 1u);
        const oIEntityGpnTraverserSettings* p = oLoaded.m_vpTraversers[0];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_bIgnoreGpnRadius, uMinor >= 13);
        EXPECT_STREQ(oTraverserLayoutSelection(p->m_oLocator.m_oPositionRef.m_oCpnt), "Origin");
        const float fA = uMinor >= 8 ? 1.5f : fNone;
        const float fC = uMinor >= 6 ? 0.7f : fNone;
        switch (iKind)
        {
        case 0:
        {
            const auto* pKind = dynamic_cast<const oCEntityGpnAroundPositionTraverserSettings*>(p);
            ASSERT_NE(pKind, nullptr);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMinRadius), fA);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMaxRadius), 8.0f);
            break;
        }
        case 1:
        {
            const auto* pKind = dynamic_cast<const oCEntityGpnInConeTraverserSettings*>(p);
            ASSERT_NE(pKind, nullptr);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMinDistance), fA);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMaxDistance), 8.0f);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oAngle), fC);
            break;
        }
        case 2:
        {
            const auto* pKind = dynamic_cast<const oCEntityGpnInLineTraverserSettings*>(p);
            ASSERT_NE(pKind, nullptr);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oWidth), 8.0f);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oLength), uMinor >= 7 ? 12.0f : fNone);
            break;
        }
        case 3:
        {
            const auto* pKind = dynamic_cast<const oCEntityGpnClosestTraverserSettings*>(p);
            ASSERT_NE(pKind, nullptr);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMaxDistance), 8.0f);
            break;
        }
        default:
        {
            const auto* pKind = dynamic_cast<const oCEntityGpnBestFacingTraverserSettings*>(p);
            ASSERT_NE(pKind, nullptr);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oMaxDistance), 8.0f);
            EXPECT_EQ(oTraverserLayoutFloat(pKind->m_oAngle), fC);
            EXPECT_EQ(pKind->m_fAngleWeight, uMinor >= 9 ? 0.6f : 1.0f);
            EXPECT_EQ(pKind->m_fDistanceWeight, uMinor >= 9 ? 0.3f : 1.0f);
            break;
        }
        }
    }
}

// A kind past Best Facing fails the read.
TEST(oTraverserLayouts, UnknownOldKindIsRefused)
{
    const oSValuePickerDonor oB(oCEntityValueUnion(8.0f));
    const oSNodeLocatorDonor oOrigin("", "", oCVec3(0.0f, 0.0f, 0.0f));
    oCEntityCpntGpnTraverserSettings oCurrent;
    oCCpntLayoutFile oFile(oCurrent);
    oFile.Version(oCEntityCpntGpnTraverserSettings::ClassId, 4).Base(oIEntityCpntSettings::VersionMinor, {});
    oFile.Fields().Word(7);
    oFile.Graft(oB.m_oFile, oSValuePickerDonor::Index).Graft(oOrigin.m_oFile, oSNodeLocatorDonor::Index);
    oFile.CpntPicker("").CpntPicker("");
    oFile.Fields().Byte(0).Float(1.0f).Float(0.0f).Byte(1).Word(5);
    oCEntityCpntGpnTraverserSettings oLoaded;
    EXPECT_FALSE(oLoadBinary(oFile.Bytes(), &oLoaded));
}

// From 1.15: the common settings and the owned traversers; 1.15 gives each
// traverser the common settings' old origin; 1.15 and 1.16 store no filters
// (an old line-of-sight switch that is on becomes a line-of-sight filter),
// 1.17 and 1.18 do (and the old switch stays as it is).
TEST(oTraverserLayouts, CommonSettingsAndOwnedTraversers)
{
    for (std::uint32_t uMinor = 15; uMinor <= oCEntityCpntGpnTraverserSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("traverser 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // common settings (3); then the traversers' count and index (the
        // traverser a shared record) and the filters' count (none).
        oCEntityCpntGpnTraverserSettings oCurrent;
        oCurrent.m_oCommon.m_oGpnFilter.m_iGpnId = 9;
        oCurrent.m_oCommon.m_oLegacyOriginNode.m_oCpnt.SetSelectionText(oCString("Origin"));
        oCurrent.m_oCommon.m_oLegacyLineOfSight.m_oDefaultValue.SetBool(true);
        auto* pAround = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
        pAround->m_oMaxRadius.m_oDefaultValue.SetFloat(6.0f);
        oCurrent.AddTraverser(pAround);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 4u);
        oFile.Version(oCEntityCpntGpnTraverserSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CurrentChild(3)
            .CurrentGap(3, 0, uMinor <= 16 ? 4 : 0);

        oWriteLayoutSeed(oFile.Bytes(), 0x85, "oGpnSettingsLoadFuzz",
                         "layout-traverser-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnTraverserSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_EQ(oLoaded.m_oCommon.m_oGpnFilter.m_iGpnId, 9);
        ASSERT_EQ(oLoaded.m_vpTraversers.Count(), 1u);
        const auto* p = dynamic_cast<const oCEntityGpnAroundPositionTraverserSettings*>(oLoaded.m_vpTraversers[0]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(oTraverserLayoutFloat(p->m_oMaxRadius), 6.0f);
        EXPECT_STREQ(oTraverserLayoutSelection(p->m_oLocator.m_oPositionRef.m_oCpnt), uMinor == 15 ? "Origin" : "");
        ASSERT_EQ(oLoaded.m_vpFilters.Count(), uMinor <= 16 ? 1u : 0u);
        if (uMinor <= 16)
        {
            const auto* pLos = dynamic_cast<const oCEntityGpnLosFilterSettings*>(oLoaded.m_vpFilters[0]);
            ASSERT_NE(pLos, nullptr);
            EXPECT_TRUE(pLos->m_oEnabled.m_oDefaultValue.AsBool());
        }
    }
}
