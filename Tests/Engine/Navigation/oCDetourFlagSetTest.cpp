/*
 * Pins down how a byte of six flags is edited, read from saved data and turned into names and
 * colours. A flag set is a plain byte, while names, colours, area types and the serialisation hook
 * live in the one manager that oGetDetourFlagsMgr hands out, so a change made there outlasts the
 * test that made it. Saved data is played from a list of typed values through oCScriptedReader.
 */
#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"

#include <gtest/gtest.h>

TEST(oCDetourFlagSet, OperationsKeepTheSixFlags)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint8_t m_u8Start;
        // The lambdas capture nothing, so they convert to this plain pointer. Those for Assign,
        // SetBit, SetAll and Set read the byte back themselves to give a result.
        std::uint8_t (*m_pfnApply)(oCDetourFlagSet&);
        std::uint8_t m_u8Expected;
    };
    // Invert, Toggle and SetAll drop bits 6 and 7: 0x05 ^ 0xFF is 0xFA, and & 0x3F leaves 0x3A.
    // Assign and Set do not: 0xC1 with bit 0 cleared keeps 0xC0. Assign takes the value first,
    // then the mask: (0x0F & ~0x33) | (0x30 & 0x33) is 0x3C.
    const oSCase aCases[] = {
        {"invert 0", 0x00, [](oCDetourFlagSet& f) { return f.Invert(); }, 0x3F},
        {"invert clear bit", 0x40, [](oCDetourFlagSet& f) { return f.Invert(); }, 0x3F},
        {"invert all", 0x3F, [](oCDetourFlagSet& f) { return f.Invert(); }, 0x00},
        {"toggle 0xFF", 0x05, [](oCDetourFlagSet& f) { return f.Toggle(0xFF); }, 0x3A},
        {"toggle keeps six", 0xC0, [](oCDetourFlagSet& f) { return f.Toggle(0x01); }, 0x01},
        {"masked write", 0x0F, [](oCDetourFlagSet& f) { f.Assign(0x30, 0x33); return f.m_u8Value; }, 0x3C},
        {"masked write leaves outside mask", 0xC1, [](oCDetourFlagSet& f) { f.Assign(0x00, 0x01); return f.m_u8Value; }, 0xC0},
        {"set bit", 0x00, [](oCDetourFlagSet& f) { f.SetBit(4); return f.m_u8Value; }, 0x10},
        {"clear bit", 0x3F, [](oCDetourFlagSet& f) { f.SetBit(0, false); return f.m_u8Value; }, 0x3E},
        {"set all", 0x80, [](oCDetourFlagSet& f) { f.SetAll(); return f.m_u8Value; }, 0x3F},
        {"set stores the byte", 0x00, [](oCDetourFlagSet& f) { f.Set(0xC3); return f.m_u8Value; }, 0xC3},
    };
    for (const oSCase& rCase : aCases)
    {
        oCDetourFlagSet oFlags(rCase.m_u8Start);
        EXPECT_EQ(rCase.m_pfnApply(oFlags), rCase.m_u8Expected) << rCase.m_pName;
        EXPECT_EQ(oFlags.m_u8Value, rCase.m_u8Expected) << rCase.m_pName;
    }
    // 0x40 is non-zero but has all six low bits clear, so the test must look at the low six bits.
    EXPECT_TRUE(oCDetourFlagSet::HasNoClearBit(0x3F));
    EXPECT_FALSE(oCDetourFlagSet::HasNoClearBit(0x40));
}

TEST(oCDetourFlagsMgr, NamesColoursAndBlends)
{
    oCDetourFlagsMgr& rManager = oGetDetourFlagsMgr();
    // The manager is shared, so the defaults are restored before names and colours are compared.
    rManager.ResetDefaults();
    EXPECT_STREQ(rManager.GetFlagName(0).GetText(), "Flag 0");
    EXPECT_STREQ(rManager.GetFlagName(5).GetText(), "Flag 5");
    EXPECT_TRUE(rManager.IsFlagEnabled(3));
    // Indices run from 0 to 5; 6 is answered with false.
    EXPECT_FALSE(rManager.IsFlagEnabled(6));
    struct oSCase
    {
        std::uint8_t m_u8Flags;
        oCColor m_cExpected;
    };
    const float f6 = 1.0f / 6.0f;
    // Flag 0 is blue and flag 1 green. For 0x03 the sum (0, 1, 1, 2) clamps to (0, 1, 1, 1) and
    // halves to 0.5; dividing first would give an alpha of 1. No flags gives opaque black without
    // a division by zero.
    const oSCase aCases[] = {
        {0x00, {0, 0, 0, 1}},
        {0x01, {0, 0, 1, 1}},
        // The sum is clamped before the division.
        {0x03, {0, 0.5f, 0.5f, 0.5f}},
        {0x3F, {f6, f6, f6, f6}},
        // The extra bits are masked off.
        {0xC1, {0, 0, 1, 1}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCColor cOut;
        rManager.GetFlagsColor(cOut, oCDetourFlagSet(rCase.m_u8Flags), oCDetourFlagSet::AllFlags);
        EXPECT_FLOAT_EQ(cOut.m_fR, rCase.m_cExpected.m_fR) << int(rCase.m_u8Flags);
        EXPECT_FLOAT_EQ(cOut.m_fG, rCase.m_cExpected.m_fG) << int(rCase.m_u8Flags);
        EXPECT_FLOAT_EQ(cOut.m_fB, rCase.m_cExpected.m_fB) << int(rCase.m_u8Flags);
        EXPECT_FLOAT_EQ(cOut.m_fA, rCase.m_cExpected.m_fA) << int(rCase.m_u8Flags);
    }
    // Alpha fills the top byte, blue bits 16 to 23 and green bits 8 to 15. An alpha of 1000
    // saturates to 0xFF; cutting it to a byte would give 0xE8.
    EXPECT_EQ(rManager.GetPackedFlagsColor(oCDetourFlagSet(0x01), 64), 0x40FF0000u);
    EXPECT_EQ(rManager.GetPackedFlagsColor(oCDetourFlagSet(0x02), 255), 0xFF00FF00u);
    EXPECT_EQ(rManager.GetPackedFlagsColor(oCDetourFlagSet(0x04), 1000), 0xFF0000FFu);
}

TEST(oCDetourFlagsMgr, StopHookEmptiesNamesAndAreaTypes)
{
    oCDetourFlagsMgr& rManager = oGetDetourFlagsMgr();
    rManager.AddAreaType(oCString("Water"), oCString(), 7, oCDetourFlagSet(0x01), oCDetourFlagSet(0x3F));
    // Holds as long as no earlier test leaves an area type in the shared manager.
    ASSERT_EQ(rManager.GetAreaTypes().Count(), 1u);
    rManager.ClearNames();
    EXPECT_EQ(rManager.GetFlagName(0).Length(), 0u);
    EXPECT_EQ(rManager.GetAreaTypes().Count(), 0u);
    // Puts the names back for whichever test runs next.
    rManager.ResetDefaults();
    EXPECT_STREQ(rManager.GetFlagName(2).GetText(), "Flag 2");
}

TEST(oCDetourFlagSet, ReadsEverySavedVersion)
{
    using V = oCScriptedReader::Value;
    struct oSCase
    {
        std::vector<V> m_vValues;
    };
    // Version 1 adds a byte after the flags and version 2 a Bool; version 3 has the same sequence
    // as version 2.
    const oSCase aCases[] = {
        {{V(std::uint32_t(0)), V(std::uint8_t(0x21))}},
        {{V(std::uint32_t(1)), V(std::uint8_t(0x21)), V(std::uint8_t(9))}},
        {{V(std::uint32_t(2)), V(std::uint8_t(0x21)), V(std::uint8_t(9)), V(true)}},
        {{V(std::uint32_t(3)), V(std::uint8_t(0x21)), V(std::uint8_t(9)), V(true)}},
    };
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        oCScriptedReader oReader(aCases[i].m_vValues);
        oCDetourFlagSet oFlags;
        EXPECT_TRUE(oFlags.Serialize(oReader)) << i;
        EXPECT_EQ(oFlags.m_u8Value, 0x21) << i;
        EXPECT_EQ(oReader.Left(), 0u) << i;
    }
    // Version 2 without its Bool is cut.
    oCScriptedReader oCut({V(std::uint32_t(2)), V(std::uint8_t(1)), V(std::uint8_t(0))});
    oCDetourFlagSet oFlags;
    EXPECT_FALSE(oFlags.Serialize(oCut));
}

namespace
{
// Starts at 99, a version no case passes, so another value shows that the hook ran.
std::uint32_t s_uFlagHookVersion = 99;
bool FlagSetTestHook(oISerializer&, oCDetourFlagSet& a_rFlags, std::uint32_t a_uVersion)
{
    s_uFlagHookVersion = a_uVersion;
    return a_rFlags.m_u8Value != 0x3F;
}
} // namespace

TEST(oCDetourFlagSet, SerialisationHookCanFailTheWhole)
{
    using V = oCScriptedReader::Value;
    oGetDetourFlagsMgr().SetSerializeHook(&FlagSetTestHook);
    oCScriptedReader oGood({V(std::uint32_t(1)), V(std::uint8_t(0x01)), V(std::uint8_t(0))});
    oCDetourFlagSet oFlags;
    EXPECT_TRUE(oFlags.Serialize(oGood));
    EXPECT_EQ(s_uFlagHookVersion, 1u);
    // The set still holds 0x01 from the good read, so a refusal shows that the hook sees the newly
    // read 0x3F.
    oCScriptedReader oRefused({V(std::uint32_t(3)), V(std::uint8_t(0x3F)), V(std::uint8_t(0)), V(false)});
    EXPECT_FALSE(oFlags.Serialize(oRefused));
    oCScriptedReader oByte({V(std::uint8_t(0x02))});
    EXPECT_TRUE(oFlags.SerializeByte(oByte));
    // The refused read left 3 here, so 0 comes from SerializeByte, which has no stored version to
    // pass.
    EXPECT_EQ(s_uFlagHookVersion, 0u);
    // The hook would otherwise stay in the shared manager and judge flag sets read by later tests.
    oGetDetourFlagsMgr().SetSerializeHook(nullptr);
}
