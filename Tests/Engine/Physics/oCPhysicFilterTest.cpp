/*
 * Checks how a physics filter, a 16-bit group and mask with an optional profile id, is stored,
 * compared and resolved, and how flag sets, group colours and names behave. Profiles live in one
 * global table, which a small scope object fills for a test and empties at its end. A filter looks
 * its id up there both when it is read and when a profile is set, and a registered profile's pair
 * then replaces the filter's own.
 */
#include "Engine/Physics/oCPhysicFilter.h"

#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

namespace
{
// Registers a profile for the test's duration.
struct oSPhysicProfileScope
{
    oSPhysicProfileScope(std::int32_t a_iId, std::uint16_t a_u16Group, std::uint16_t a_u16Mask)
    {
        oSPhysicCollisionProfile oProfile;
        oProfile.m_iId = a_iId;
        oProfile.m_u16Group = a_u16Group;
        oProfile.m_u16Mask = a_u16Mask;
        oPhysicUserFlagNames().m_vProfiles.Add(oProfile);
    }
    // Empties the whole table rather than removing its own entry, so two scopes must not overlap.
    ~oSPhysicProfileScope() { oPhysicUserFlagNames().m_vProfiles.Clear(); }
};
} // namespace

TEST(oCPhysicFilter, SavesVersionOneAndReadsItBack)
{
    oCPhysicFilter oFilter(0x0005, 0xFF0F);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oFilter.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 4u);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 1.0);  // version
    // The profile is stored signed so that -1 survives, while the 16-bit group and mask are
    // widened to 32 bits.
    EXPECT_EQ(oTape.m_vTape[1].m_eKind, oCTapeSerializer::Int32);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, -1.0); // custom profile
    EXPECT_EQ(oTape.m_vTape[2].m_eKind, oCTapeSerializer::UInt32);
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 5.0);
    EXPECT_EQ(oTape.m_vTape[3].m_dValue, double(0xFF0F));

    oTape.StartReading();
    oCPhysicFilter oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oRead.m_iProfile, -1);
    EXPECT_EQ(oRead.m_u16Group, 0x0005);
    EXPECT_EQ(oRead.m_u16Mask, 0xFF0F);
}

TEST(oCPhysicFilter, ReadsEachStoredForm)
{
    oSPhysicProfileScope oProfile(3, 0x0100, 0x0200);
    struct oSCase
    {
        const char* m_pName;
        std::vector<oCTapeSerializer::oSItem> m_vTape;
        std::int32_t m_iProfileBefore;
        bool m_bOk;
        std::int32_t m_iProfile;
        std::uint16_t m_u16Group;
        std::uint16_t m_u16Mask;
    };
    using T = oCTapeSerializer;
    // Version 0 has no profile item, so the id held before the read stays and is still looked up:
    // 8 is not registered and leaves 2 and 6, while 3 is and gives 0x0100 and 0x0200. Wide values
    // are cut to 16 bits, so 0x12345 becomes 0x2345. A failed read is not rolled back: when the
    // tape ends after the group, the filter already holds group 2.
    const oSCase aCases[] = {
        {"version 0: group and mask only, the profile kept", {T::MakeUInt32(0), T::MakeUInt32(2), T::MakeUInt32(6)}, 8, true, 8, 2, 6},
        {"version 0 under a registered profile takes its pair", {T::MakeUInt32(0), T::MakeUInt32(2), T::MakeUInt32(6)}, 3, true, 3, 0x0100, 0x0200},
        {"registered profile replaces the stored pair", {T::MakeUInt32(1), T::MakeInt32(3), T::MakeUInt32(2), T::MakeUInt32(6)}, -1, true, 3, 0x0100, 0x0200},
        {"missing profile 7 keeps the stored pair", {T::MakeUInt32(1), T::MakeInt32(7), T::MakeUInt32(2), T::MakeUInt32(6)}, -1, true, 7, 2, 6},
        {"values above 16 bits keep their low half", {T::MakeUInt32(1), T::MakeInt32(-1), T::MakeUInt32(0x12345), T::MakeUInt32(0xFFFFFFFF)}, -1, true, -1, 0x2345, 0xFFFF},
        {"cut after the group", {T::MakeUInt32(1), T::MakeInt32(-1), T::MakeUInt32(2)}, -1, false, -1, 2, 0},
        {"empty", {}, -1, false, -1, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCTapeSerializer oTape;
        oTape.m_vTape = rCase.m_vTape;
        oTape.StartReading();
        oCPhysicFilter oFilter;
        oFilter.m_iProfile = rCase.m_iProfileBefore;
        EXPECT_EQ(oFilter.Serialize(oTape), rCase.m_bOk);
        EXPECT_EQ(oFilter.m_iProfile, rCase.m_iProfile);
        EXPECT_EQ(oFilter.m_u16Group, rCase.m_u16Group);
        EXPECT_EQ(oFilter.m_u16Mask, rCase.m_u16Mask);
    }
}

TEST(oCPhysicFilter, ComparesGroupAndMaskOnly)
{
    oCPhysicFilter oA(1, 2), oB(1, 2);
    // Equality ignores the profile, so two filters with the same pair are equal even if their ids
    // differ.
    oB.m_iProfile = 9;
    EXPECT_EQ(oA, oB);
    EXPECT_NE(oA, oCPhysicFilter(1, 3));
    EXPECT_EQ(oPhysicFilterAll.m_u16Group, 0xFFFF);
    EXPECT_EQ(oPhysicFilterAll.m_u16Mask, 0xFFFF);
    EXPECT_EQ(oPhysicFilterAll.m_iProfile, -1);
}

TEST(oCPhysicFilter, SetProfileTakesARegisteredPairAndIgnoresAnUnknownOne)
{
    oSPhysicProfileScope oProfile(4, 0x0010, 0x0020);
    oCPhysicFilter oFilter(1, 1);
    // 8 is not in the table, so the call leaves id, group and mask as they were.
    oFilter.SetProfile(8);
    EXPECT_EQ(oFilter.m_iProfile, -1);
    EXPECT_EQ(oFilter.m_u16Group, 1);
    oFilter.SetProfile(4);
    EXPECT_EQ(oFilter.m_iProfile, 4);
    EXPECT_EQ(oFilter.m_u16Group, 0x0010);
    EXPECT_EQ(oFilter.m_u16Mask, 0x0020);
    // -1 needs no table entry: it drops the id but keeps the pair last copied, here mask 0x0020.
    oFilter.SetProfile(-1);
    EXPECT_EQ(oFilter.m_iProfile, -1);
    EXPECT_EQ(oFilter.m_u16Mask, 0x0020);
}

TEST(oCPhysicFlagSet, IndexesWrapAtSixteen)
{
    oCPhysicFlagSet oFlags;
    // 17 wraps to bit 1, since 17 - 16 = 1, which gives 0x0002. Likewise 31 below is bit 15, and
    // clearing it turns 0xFFFF into 0x7FFF.
    oFlags.Set(17, true);
    EXPECT_EQ(oFlags.m_u16Flags, 0x0002);
    EXPECT_TRUE(oFlags.Test(1));
    oFlags.SetAll();
    oFlags.Set(31, false);
    EXPECT_EQ(oFlags.m_u16Flags, 0x7FFF);
    oFlags.ClearAll();
    EXPECT_EQ(oFlags.m_u16Flags, 0);
}

TEST(oCPhysicFlagSet, SavesThroughTheFlagManagersForm)
{
    oCPhysicFlagSet oFlags;
    oFlags.Assign(0xA005);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializePhysicFlagSet(oTape, oFlags));
    oTape.StartReading();
    oCPhysicFlagSet oRead;
    ASSERT_TRUE(oSerializePhysicFlagSet(oTape, oRead));
    EXPECT_EQ(oRead.m_u16Flags, 0xA005);
    ASSERT_NE(oCPhysicUserFlagsMgr::GetInstance(), nullptr);
}

TEST(oPhysicGroupColour, AveragesTheColoursOfTheSetGroups)
{
    struct oSCase
    {
        std::uint16_t m_u16Flags;
        oCColor m_cExpected;
    };
    // Components are summed, held to 1 and then divided by the number of groups, so alpha falls as
    // groups are added: for 0x0003 it is 1 / 2 = 0.5. No group at all gives opaque black, a case
    // of its own because there is nothing to divide by.
    const oSCase aCases[] = {
        {0x0000, {0.0f, 0.0f, 0.0f, 1.0f}},
        {0x0002, {0.0f, 1.0f, 0.0f, 1.0f}},
        {0x0003, {0.0f, 0.5f, 0.5f, 0.5f}},
        {0x8000, {1.0f, 0.6f, 0.0f, 1.0f}},
        // Four groups: every component saturates before the division by 4.
        {0x0207, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_u16Flags);
        const oCColor c = oGetPhysicGroupColour(rCase.m_u16Flags);
        EXPECT_FLOAT_EQ(c.m_fR, rCase.m_cExpected.m_fR);
        EXPECT_FLOAT_EQ(c.m_fG, rCase.m_cExpected.m_fG);
        EXPECT_FLOAT_EQ(c.m_fB, rCase.m_cExpected.m_fB);
        EXPECT_FLOAT_EQ(c.m_fA, rCase.m_cExpected.m_fA);
    }
}

TEST(oPhysicGroupColour, DrawParamsOutlineAndFill)
{
    oSPhysicDrawParams oBase;
    oBase.m_u8Flags = oSPhysicDrawParams::FlagDepth | oSPhysicDrawParams::FlagFill;
    oBase.m_fLineWidth = 3.0f;
    oSPhysicDrawParams oOutline, oFill;
    // The outline keeps the base's depth flag, loses its fill flag and takes the group colour's
    // alpha of 0.5; its width is 1, not the base's 3. The fill drops the depth flag and has half
    // that alpha, 0.25, with green still at 0.5.
    oMakePhysicGroupDrawParams(0x0003, oBase, oOutline, oFill);
    EXPECT_EQ(oOutline.m_u8Flags, oSPhysicDrawParams::FlagDepth | oSPhysicDrawParams::FlagOutline);
    EXPECT_FLOAT_EQ(oOutline.m_cColour.m_fA, 0.5f);
    EXPECT_FLOAT_EQ(oOutline.m_fLineWidth, 1.0f);
    EXPECT_EQ(oFill.m_u8Flags, oSPhysicDrawParams::FlagFill);
    EXPECT_FLOAT_EQ(oFill.m_cColour.m_fA, 0.25f);
    EXPECT_FLOAT_EQ(oFill.m_cColour.m_fG, 0.5f);
}

TEST(oPhysicFlagNames, GroupsAreNamedByTheHookAndUserFlagsClearedAtStop)
{
    oNamePhysicGroups();
    EXPECT_STREQ(oPhysicGroupNames().m_asNames[0].GetText(), "Static");
    EXPECT_STREQ(oPhysicGroupNames().m_asNames[1].GetText(), "Dynamic");
    EXPECT_STREQ(oPhysicGroupNames().m_asNames[15].GetText(), "Custom 15");
    EXPECT_STREQ(oPhysicUserFlagNames().m_asNames[12].GetText(), "Flag 12");
    oSPhysicCollisionProfile oProfile;
    oPhysicUserFlagNames().m_vProfiles.Add(oProfile);
    // The clear empties the names as well as the profiles. The record is global, so the default
    // names must be put back afterwards, or a repeated run in the same process would find an empty
    // name where "Flag 12" is expected.
    oClearPhysicUserFlagNames();
    EXPECT_EQ(oPhysicUserFlagNames().m_vProfiles.Count(), 0u);
    EXPECT_STREQ(oPhysicUserFlagNames().m_asNames[12].GetText(), "");
    // Names come back as a fresh record would have them.
    for (int i = 0; i < 16; ++i)
        oPhysicUserFlagNames().m_asNames[i] = oSPhysicFlagNames().m_asNames[i];
}
