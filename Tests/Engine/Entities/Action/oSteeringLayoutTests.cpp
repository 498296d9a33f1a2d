// The older binary layouts of the go-to and group steering settings, written
// value by value at each class version and read back: each version brings
// its own fields and leaves the fields it lacks at their defaults.
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/Action/oCEntityCpntGroupSteering.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Go-to steering: the profile picker, the speed picker, the slowing radius,
// the target picker and the arrival tolerance from 1.0; deactivate on
// arrival from 1.1; the use-target flag from 1.2 (older files: true).
TEST(oSteeringLayouts, GoToSteeringAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGoToSteeringSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("go-to steering 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // profile (3), speed (4) and target (5) pickers.
        oCEntityCpntGoToSteeringSettings oCurrent;
        oCurrent.m_oSpeedPicker.m_oDefaultValue.SetFloat(8.5f);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 6u);
        oFile.Version(oCEntityCpntGoToSteeringSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oFile.CpntPicker("Profile").CurrentChild(4);
        oFile.Fields().Float(1.5f);
        oFile.CurrentChild(5);
        oFile.Fields().Float(0.35f);
        if (uMinor >= 1)
            oFile.Fields().Byte(1);
        if (uMinor >= 2)
            oFile.Fields().Byte(0);

        oWriteLayoutSeed(oFile.Bytes(), 0x87, "oEntityActionSettingsLoadFuzz",
                         "layout-go-to-steering-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGoToSteeringSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_STREQ(oLoaded.m_oPathfindingProfilePicker.m_sSelection.GetNameString().c_str(), "Profile");
        EXPECT_EQ(oLoaded.m_oSpeedPicker.m_oDefaultValue.AsFloat(), 8.5f);
        EXPECT_EQ(oLoaded.m_fSlowDownDistance, 1.5f);
        EXPECT_EQ(oLoaded.m_fArrivalTolerance, 0.35f);
        EXPECT_EQ(oLoaded.m_bDeactivateOnArrival, uMinor >= 1);
        EXPECT_EQ(oLoaded.m_bStraightLineWithoutPath, uMinor < 2);
    }
}

// Group steering: the traverser and GPN pickers, the behaviour and the
// steering definition from 1.0; the speed and target velocity pickers from
// 1.1, in whose place 1.0 stores a float and a Vec3, dropped.
TEST(oSteeringLayouts, GroupSteeringAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntGroupSteeringSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("group steering 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // traverser (3) and GPN (4) pickers, the steering definition (5), the
        // speed (6) and target velocity (7) pickers.
        oCEntityCpntGroupSteeringSettings oCurrent;
        oCurrent.m_oSteeringDef.m_fRadius = 4.0f;
        oCurrent.m_oSteeringDef.m_bFullCircle = false;
        oCurrent.m_oSpeedPicker.m_oDefaultValue.SetFloat(3.5f);
        oCurrent.m_oArrivalSpeedPicker.m_oDefaultValue.SetVec3(oCVec3(1.0f, 0.0f, 2.0f));
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 8u);
        oFile.Version(oCEntityCpntGroupSteeringSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CpntPicker("Neighbours")
            .CpntPicker("Node");
        oFile.Fields().Word(5);
        oFile.CurrentChild(5);
        if (uMinor >= 1)
            oFile.CurrentChild(6).CurrentChild(7);
        else
            oFile.Fields().Float(9.0f).Float(7.0f).Float(8.0f).Float(9.0f);

        oWriteLayoutSeed(oFile.Bytes(), 0x86, "oEntityActionSettingsLoadFuzz",
                         "layout-group-steering-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntGroupSteeringSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_STREQ(oLoaded.m_oTraverserPicker.m_sSelection.GetNameString().c_str(), "Neighbours");
        EXPECT_STREQ(oLoaded.m_oGpnPicker.m_sSelection.GetNameString().c_str(), "Node");
        EXPECT_EQ(oLoaded.m_iBehaviour, 5);
        EXPECT_EQ(oLoaded.m_oSteeringDef.m_fRadius, 4.0f);
        EXPECT_FALSE(oLoaded.m_oSteeringDef.m_bFullCircle);
        EXPECT_EQ(oLoaded.m_oSpeedPicker.m_oDefaultValue.AsFloat(), uMinor >= 1 ? 3.5f : 0.0f);
        EXPECT_EQ(oLoaded.m_oArrivalSpeedPicker.m_oDefaultValue.AsVec3().m_fZ, uMinor >= 1 ? 2.0f : 0.0f);
    }
}
