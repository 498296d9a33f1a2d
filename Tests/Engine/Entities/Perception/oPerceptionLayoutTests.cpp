// The older binary layouts of the GPN target computer, GPN detector, GPN
// component and line-of-sight settings, written value by value at each class
// version and read back: each version brings its own fields and leaves the
// fields it lacks at their defaults; the fields a version stored and later
// dropped are read past, the ones it stored elsewhere converted.
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
#include "Engine/Entities/oCpntLayoutDonors.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
const char* oPerceptionLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}
} // namespace

// Target computer: the locator from 1.3 (older files keep the default
// locator), the traverser picker, the compute-on-activation flag from 1.2,
// the target count picker; the selected-target bonus a bare float in 1.0 (the
// picker's constant), a picker from 1.1; then the owned score computers and
// the targeting (32 bits).
TEST(oPerceptionLayouts, TargetComputerAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGpnTargetComputerSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("target computer 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // locator (3), the traverser picker (4), the count (5) and bonus (6)
        // pickers; its one shared object is the distance score computer.
        oCEntityCpntGpnTargetComputerSettings oCurrent;
        oCurrent.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(1);
        oCurrent.m_oMaxTargetCount.m_oDefaultValue.SetInt(3);
        oCurrent.m_oSelectedTargetBonus.m_oDefaultValue.SetFloat(0.75f);
        auto* pDistance = oMetaNew<oCEntityGpnDistanceScoreComputerSettings>();
        pDistance->m_oFullScoreDistance.m_oDefaultValue.SetFloat(7.0f);
        oCurrent.AddScoreComputer(pDistance);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 7u);
        oFile.Version(oCEntityCpntGpnTargetComputerSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {});
        if (uMinor >= 3)
            oFile.CurrentChild(3);
        oFile.CpntPicker("Traverser");
        if (uMinor >= 2)
            oFile.Fields().Byte(1);
        oFile.CurrentChild(5);
        if (uMinor >= 1)
            oFile.CurrentChild(6);
        else
            oFile.Fields().Float(1.25f);
        oFile.Fields().Word(1).Word(0).Word(1);

        oWriteLayoutSeed(oFile.Bytes(), 0x86, "oGpnSettingsLoadFuzz",
                         "layout-target-computer-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnTargetComputerSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode,
                  uMinor >= 3 ? oSEntityLocatorPositionOverride(1) : oCEntity3dLocatorSettings().m_ePositionMode);
        EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oGpnTraverserCpnt), "Traverser");
        EXPECT_EQ(oLoaded.m_bComputeOnActivation, uMinor >= 2);
        EXPECT_EQ(oLoaded.m_oMaxTargetCount.m_oDefaultValue.AsInt(), 3);
        EXPECT_EQ(oLoaded.m_oSelectedTargetBonus.m_oDefaultValue.AsFloat(), uMinor >= 1 ? 0.75f : 1.25f);
        EXPECT_EQ(oLoaded.m_oSelectedTargetBonus.m_iOutputId, oCEntityCpntValuePicker::NoOutput);
        ASSERT_EQ(oLoaded.m_vpScoreComputers.Count(), 1u);
        const auto* pLoaded = dynamic_cast<const oCEntityGpnDistanceScoreComputerSettings*>(oLoaded.m_vpScoreComputers[0]);
        ASSERT_NE(pLoaded, nullptr);
        EXPECT_EQ(pLoaded->m_oFullScoreDistance.m_oDefaultValue.AsFloat(), 7.0f);
        EXPECT_EQ(oLoaded.m_eTargeting, oSEntityTargetComputerTargeting::AveragePos);
    }
}

// Detector: the detection and while-detected pickers from 1.0, the traverser
// picker from 1.1.
TEST(oPerceptionLayouts, DetectorAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGpnDetectorSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("detector 1." + std::to_string(uMinor));
        oCEntityCpntGpnDetectorSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oCEntityCpntGpnDetectorSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CpntPicker("OnDetection")
            .CpntPicker("WhileDetected", "Manual");
        if (uMinor >= 1)
            oFile.CpntPicker("Traverser");

        oWriteLayoutSeed(oFile.Bytes(), 0x87, "oGpnSettingsLoadFuzz",
                         "layout-detector-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnDetectorSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oActivateOnDetectionCpnt), "OnDetection");
        EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oActiveWhileDetectedCpnt), "WhileDetected");
        EXPECT_STREQ(oLoaded.m_oActiveWhileDetectedCpnt.m_sManualName.GetNameString().c_str(), "Manual");
        EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oGpnTraverserCpnt), uMinor >= 1 ? "Traverser" : "");
    }
}

// GPN component: the radius picker and the GPN Id; the locator from 1.3 (up
// to 1.2 an old node locator, copied into it); the static flag from 1.2; the
// custom flag bits from 1.1; the named custom flags (owned) from 1.2.
TEST(oPerceptionLayouts, GpnComponentAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGpnSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("GPN component 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // radius picker (3), the locator (4), the two bit pickers (5, 6);
        // then the named flags' indices, the flags being shared records.
        // Files without named flags come from a save without any.
        oCEntityCpntGpnSettings oCurrent;
        oCurrent.m_oRadius.m_oDefaultValue.SetFloat(0.8f);
        oCurrent.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(1);
        oCurrent.m_vCustomFlags.Add(oCEntityCpntValuePicker());
        oCurrent.m_vCustomFlags.Add(oCEntityCpntValuePicker());
        oCurrent.m_vCustomFlags[0].m_oDefaultValue.SetBool(false);
        oCurrent.m_vCustomFlags[1].m_oDefaultValue.SetBool(true);
        if (uMinor >= 2)
        {
            auto* pNamed = oMetaNew<oCEntityGpnCustomFlagSettings>();
            pNamed->m_oFlag.SetNameString(oSStringRef("Enemy"));
            pNamed->m_oValue.m_oDefaultValue.SetBool(true);
            oCurrent.m_vpNamedCustomFlags.Add(pNamed);
        }
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 7u);
        oSNodeLocatorDonor oOldLocator("Head", "Eyes", oCVec3(0.0f, 1.5f, 0.0f));
        oFile.Version(oCEntityCpntGpnSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oFile.CurrentChild(3);
        oFile.Fields().Word(6);
        if (uMinor >= 3)
            oFile.CurrentChild(4);
        else
            oFile.Graft(oOldLocator.m_oFile, oSNodeLocatorDonor::Index);
        if (uMinor >= 2)
            oFile.Fields().Byte(1);
        // The bits' count (after the current save's static flag), the bits.
        if (uMinor >= 1)
            oFile.CurrentGap(4, 1).CurrentChild(5).CurrentChild(6);
        if (uMinor >= 2)
            oFile.CurrentGap(6);

        oWriteLayoutSeed(oFile.Bytes(), 0x81, "oGpnSettingsLoadFuzz",
                         "layout-gpn-component-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGpnSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_oRadius.m_oDefaultValue.AsFloat(), 0.8f);
        EXPECT_EQ(oLoaded.m_iGpnId, 6);
        if (uMinor >= 3)
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oSEntityLocatorPositionOverride(1));
        else
        {
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oCEntity3dLocatorSettings().m_ePositionMode);
            EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oLocator.m_oPositionRef.m_oCpnt), "Head");
            EXPECT_STREQ(oLoaded.m_oLocator.m_oPositionRef.m_sName.c_str(), "Eyes");
            EXPECT_EQ(oLoaded.m_oLocator.m_oLocalTransform.m_oPositionY.m_oDefaultValue.AsFloat(), 1.5f);
        }
        EXPECT_EQ(oLoaded.m_bStatic, uMinor >= 2);
        ASSERT_EQ(oLoaded.m_vCustomFlags.Count(), uMinor >= 1 ? 2u : 0u);
        if (uMinor >= 1)
            EXPECT_TRUE(oLoaded.m_vCustomFlags[1].m_oDefaultValue.AsBool());
        ASSERT_EQ(oLoaded.m_vpNamedCustomFlags.Count(), uMinor >= 2 ? 1u : 0u);
        if (uMinor >= 2)
        {
            ASSERT_NE(oLoaded.m_vpNamedCustomFlags[0], nullptr);
            EXPECT_STREQ(oLoaded.m_vpNamedCustomFlags[0]->m_oFlag.GetNameString().c_str(), "Enemy");
            EXPECT_TRUE(oLoaded.m_vpNamedCustomFlags[0]->m_oValue.m_oDefaultValue.AsBool());
        }
    }
}

// Line of sight: cast-in-tree from 1.3; a float up to 1.4, dropped; the ray
// angle offset from 1.1; update-each-frame from 1.4; the material from 1.2;
// the radius picker from 1.5; an old node locator in 1.6 alone (copied into
// the locator), the locator from 1.7.
TEST(oPerceptionLayouts, LineOfSightAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntLineOfSightSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("line of sight 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // radius picker (3) and the locator (4); the (empty) material is
        // stored inline after the aux values and the three plain values.
        oCEntityCpntLineOfSightSettings oCurrent;
        oCurrent.m_oRadius.m_oDefaultValue.SetFloat(24.0f);
        oCurrent.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(1);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 5u);
        oSNodeLocatorDonor oOldLocator("Eye", "", oCVec3(0.0f, 2.0f, 0.0f));
        oFile.Version(oCEntityCpntLineOfSightSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        if (uMinor >= 3)
            f.Byte(1);
        if (uMinor <= 4)
            f.Float(-8.0f);
        if (uMinor >= 1)
            f.Float(0.01f);
        if (uMinor >= 4)
            f.Byte(1);
        if (uMinor >= 2)
            oFile.CurrentGap(2, 16 + 1 + 4 + 1);
        if (uMinor >= 5)
            oFile.CurrentChild(3);
        if (uMinor == 6)
            oFile.Graft(oOldLocator.m_oFile, oSNodeLocatorDonor::Index);
        if (uMinor >= 7)
            oFile.CurrentChild(4);

        oWriteLayoutSeed(oFile.Bytes(), 0x81, "oSightGrassSelectorSettingsLoadFuzz",
                         "layout-line-of-sight-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntLineOfSightSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_bCastInTree, uMinor >= 3);
        EXPECT_EQ(oLoaded.m_fRayAngleOffset, uMinor >= 1 ? 0.01f : 1e-4f);
        EXPECT_EQ(oLoaded.m_bUpdateEachFrame, uMinor >= 4);
        EXPECT_EQ(oLoaded.m_oRadius.m_oDefaultValue.AsFloat(), uMinor >= 5 ? 24.0f : 10.0f);
        EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode,
                  uMinor >= 7 ? oSEntityLocatorPositionOverride(1) : oCEntity3dLocatorSettings().m_ePositionMode);
        EXPECT_STREQ(oPerceptionLayoutSelection(oLoaded.m_oLocator.m_oPositionRef.m_oCpnt), uMinor == 6 ? "Eye" : "");
        EXPECT_EQ(oLoaded.m_oLocator.m_oLocalTransform.m_oPositionY.m_oDefaultValue.AsFloat(),
                  uMinor == 6 ? 2.0f : 0.0f);
    }
}
