// The older binary layouts of the navigation-mesh mark area and path-finding
// profile settings, written value by value at each class version and read
// back: each version brings its own fields and leaves the fields it lacks at
// their defaults; the fields a version stored and later dropped are read
// past.
#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// A Detour flag set as it is stored: its own version word (3), the flags, an
// unused byte and an unused bool.
void oNavigationLayoutFlags(oCBinaryFileBuilder& a_rFile, std::uint8_t a_u8Flags)
{
    a_rFile.Word(3).Byte(a_u8Flags).Byte(0).Byte(0);
}
} // namespace

// Mark area: a dropped integer in 1.0 alone, the box, a dropped flag in 1.0
// and 1.1, the mark option, the mark mask and flags, the toggle picker; the
// toggle mask from 1.4 (older files: a copy of the mark mask).
TEST(oNavigationLayouts, MarkAreaAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntDetourMarkAreaSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("mark area 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // toggle picker (3).
        oCEntityCpntDetourMarkAreaSettings oCurrent;
        oCurrent.m_oInvertPicker.m_oDefaultValue.SetBool(true);
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 4u);
        oFile.Version(oCEntityCpntDetourMarkAreaSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        if (uMinor == 0)
            f.Word(77);
        f.Float(-2.0f).Float(-3.0f).Float(-4.0f).Float(2.0f).Float(3.0f).Float(4.0f);
        if (uMinor <= 1)
            f.Byte(1);
        f.Byte(0);
        oNavigationLayoutFlags(f, 0x05);
        oNavigationLayoutFlags(f, 0x02);
        oFile.CurrentChild(3);
        if (uMinor >= 4)
            oNavigationLayoutFlags(f, 0x18);

        oWriteLayoutSeed(oFile.Bytes(), 0x88, "oGpnSettingsLoadFuzz",
                         "layout-mark-area-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntDetourMarkAreaSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_oBox.m_v3Min.m_fZ, -4.0f);
        EXPECT_EQ(oLoaded.m_oBox.m_v3Max.m_fX, 2.0f);
        EXPECT_FALSE(oLoaded.m_bMarkOption);
        EXPECT_EQ(oLoaded.m_oMaskFlags.m_u8Value, 0x05);
        EXPECT_EQ(oLoaded.m_oFlags.m_u8Value, 0x02);
        EXPECT_TRUE(oLoaded.m_oInvertPicker.m_oDefaultValue.AsBool());
        EXPECT_EQ(oLoaded.m_oInvertMaskFlags.m_u8Value, uMinor >= 4 ? 0x18 : 0x05);
    }
}

// Path-finding profile (1.0, its only version): the agent size picker, the
// search extent, the include and exclude flags, the area costs as a counted
// array of floats.
TEST(oNavigationLayouts, PathfindingProfileAtItsVersion)
{
    // Embedded in the current save after the base part's three: the agent
    // size picker (3).
    oCEntityCpntPathfindingProfileSettings oCurrent;
    oCurrent.m_oAgentSizePicker.m_oDefaultValue.SetFloat(1.25f);
    oCCpntLayoutFile oFile(oCurrent);
    ASSERT_EQ(oFile.CurrentChildCount(), 4u);
    oFile.Version(oCEntityCpntPathfindingProfileSettings::ClassId, 0)
        .Base(oIEntityCpntSettings::VersionMinor, {})
        .CurrentChild(3);
    oCBinaryFileBuilder& f = oFile.Fields();
    f.Float(40.0f);
    oNavigationLayoutFlags(f, 0x0B);
    oNavigationLayoutFlags(f, 0x20);
    f.Word(6);
    for (int i = 0; i < 6; ++i)
        f.Float(1.0f + 0.5f * float(i));

    oWriteLayoutSeed(oFile.Bytes(), 0x90, "oGpnSettingsLoadFuzz",
                     "layout-pathfinding-profile-1.0-binary");
    oCEntityCpntPathfindingProfileSettings oLoaded;
    ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
    EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
    EXPECT_EQ(oLoaded.m_oAgentSizePicker.m_oDefaultValue.AsFloat(), 1.25f);
    EXPECT_EQ(oLoaded.m_fSearchExtent, 40.0f);
    EXPECT_EQ(oLoaded.m_oIncludeFlags.m_u8Value, 0x0B);
    EXPECT_EQ(oLoaded.m_oExcludeFlags.m_u8Value, 0x20);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(oLoaded.m_afAreaCosts[i], 1.0f + 0.5f * float(i)) << "area " << i;
}
