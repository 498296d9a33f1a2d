// The older binary layouts of the GPN target computer and GPN detector
// settings, written value by value at each class version and read back: each
// version brings its own fields and leaves the fields it lacks at their
// defaults.
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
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
