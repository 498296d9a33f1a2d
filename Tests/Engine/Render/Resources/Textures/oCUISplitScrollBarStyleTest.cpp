/*
 * Checks how a split scroll bar style reads records whose part arrays may be longer or shorter
 * than the three parts it keeps, and that a saved style loads back unchanged. ScrollBarRecord
 * builds the value list for a version and array length, and the first test plays it through a
 * scripted reader and compares the style with numbers derived from the part index. The second test
 * uses a binary buffer and then a copy. The builder and the expectations share their formulas, so
 * they must be changed together.
 */
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using oVValues = std::vector<oCScriptedReader::Value>;

// The stored record of a version from 1 on with every part array of the
// given length (the parts past 3 hold 9 in their numbers).
oVValues ScrollBarRecord(std::uint32_t a_uLength, std::uint16_t a_uVersion)
{
    // The single values come before the arrays: m_iKind, two switches, two scales, two more
    // booleans and m_fScale.
    oVValues v = {2, true, false, 0.5f, 0.25f, false, true, 0.75f};
    const auto fnPart = [&](auto a_fnItem)
    {
        // The length is stored in front of each array, so a reader can step over items it has no
        // room for.
        v.push_back(a_uLength);
        for (std::uint32_t i = 0; i < a_uLength; ++i)
            a_fnItem(i);
    };
    fnPart([&](std::uint32_t) { v.insert(v.end(), {std::string(), std::string()}); });
    fnPart([&](std::uint32_t i) { v.insert(v.end(), {float(i) * 0.25f, 0.5f, 0.5f, 1.0f}); });
    // The first number is the index plus 3, so parts 0 to 2 hold 3, 4 and 5, while a fourth part
    // holds 9 and would be noticed if it replaced a kept one.
    fnPart([&](std::uint32_t i) { v.insert(v.end(), {int32_t(i + 3 >= 6 ? 9 : i + 3), 4}); });
    fnPart([&](std::uint32_t) { v.insert(v.end(), {true, false, 0.125f, 0.25f}); });
    fnPart([&](std::uint32_t) { v.insert(v.end(), {false, true, 0.5f, 0.75f}); });
    fnPart([&](std::uint32_t i) { v.push_back(float(i)); });
    fnPart([&](std::uint32_t i) { v.insert(v.end(), {i + 2u, 5u}); });
    fnPart([&](std::uint32_t i) { v.push_back(i == 1); });
    v.insert(v.end(), {true, true});
    if (a_uVersion >= 2)
        v.push_back(true);
    if (a_uVersion >= 3)
        v.push_back(6.5f);
    return v;
}
} // namespace

TEST(oCUISplitScrollBarStyle, ReadsItsVersionsWithArraysOfThreeAndRefusesTheOldLayout)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLength;
        std::uint16_t m_uVersion;
        bool m_bRead;
    };
    // The version 0 record has the same values as version 1, because the builder adds fields only
    // from version 2 on. The refusal therefore has to come from the version number.
    static const oSCase s_aCases[] = {
        {"version 1", 3, 1, true},
        {"version 2", 3, 2, true},
        {"version 3", 3, 3, true},
        {"a longer array keeps three", 4, 3, true},
        {"a shorter one keeps the defaults", 2, 3, true},
        {"version 0 is another layout", 3, 0, false},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oCScriptedReader oReader(ScrollBarRecord(rCase.m_uLength, rCase.m_uVersion));
        oReader.SetClassVersion(oCUISplitScrollBarStyle::ClassId, rCase.m_uVersion);
        oCUISplitScrollBarStyle oStyle;
        ASSERT_EQ(oStyle.Serialize(oReader), rCase.m_bRead) << rCase.m_pName;
        if (!rCase.m_bRead)
            continue;
        // With four stored parts the surplus one must still be consumed. If it were left in the
        // stream, the next array would take its length from the wrong value.
        EXPECT_EQ(oReader.Left(), 0u) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_iKind, 2);
        EXPECT_TRUE(oStyle.m_abSwitches[0]);
        EXPECT_EQ(oStyle.m_afScales[1], 0.25f);
        EXPECT_EQ(oStyle.m_fScale, 0.75f);
        EXPECT_EQ(oStyle.m_aoColors[1].m_fR, 0.25f) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_aoBorders[1].m_iX, 4) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_aoScreenBorders[0].m_fY, 0.25f);
        EXPECT_TRUE(oStyle.m_aoSecondScreenBorders[1].m_bRelativeToScreenHeight);
        EXPECT_EQ(oStyle.m_aoTiles[1].m_uX, 3u);
        EXPECT_TRUE(oStyle.m_abFlags[1]);
        EXPECT_TRUE(oStyle.m_abTrailing[1]);
        EXPECT_EQ(oStyle.m_bLastSwitch, rCase.m_uVersion >= 2) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_fLastValue, rCase.m_uVersion >= 3 ? 6.5f : 0.0f) << rCase.m_pName;
        // The third part: read when stored, else as made.
        const bool bThird = rCase.m_uLength >= 3;
        EXPECT_EQ(oStyle.m_aoBorders[2].m_iX, bThird ? 5 : 1) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_aoTiles[2].m_uX, bThird ? 4u : 1u) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_aoColors[2].m_fR, bThird ? 0.5f : 1.0f) << rCase.m_pName;
        EXPECT_EQ(oStyle.m_afValues[2], bThird ? 2.0f : 0.0f) << rCase.m_pName;
    }
}

TEST(oCUISplitScrollBarStyle, WritesTheNewestFormAndReadsItBack)
{
    // These starting values are what the short-array case above expects to find in the third part.
    oCUISplitScrollBarStyle oDefault;
    EXPECT_EQ(oDefault.m_iKind, 1);
    EXPECT_EQ(oDefault.m_afScales[0], 1.0f);
    EXPECT_EQ(oDefault.m_aoBorders[2].m_iY, 1);
    EXPECT_EQ(oDefault.m_aoTiles[0].m_uY, 1u);
    EXPECT_EQ(oDefault.m_aoColors[1].m_fA, 1.0f);

    // Different indices are set in the different arrays, so an element saved or loaded in the
    // wrong place is caught.
    oCUISplitScrollBarStyle oStyle;
    oStyle.m_iKind = 7;
    oStyle.m_aoBorders[2] = {8, 9};
    oStyle.m_aoTiles[1] = oCUInt2(3, 4);
    oStyle.m_aoSecondScreenBorders[0].m_fX = 0.5f;
    oStyle.m_abFlags[2] = true;
    oStyle.m_bLastSwitch = true;
    oStyle.m_fLastValue = 2.5f;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oStyle, vBytes));
    oCUISplitScrollBarStyle oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(oRead.m_iKind, 7);
    EXPECT_EQ(oRead.m_aoBorders[2].m_iY, 9);
    EXPECT_EQ(oRead.m_aoTiles[1].m_uY, 4u);
    EXPECT_EQ(oRead.m_aoSecondScreenBorders[0].m_fX, 0.5f);
    EXPECT_TRUE(oRead.m_abFlags[2]);
    EXPECT_TRUE(oRead.m_bLastSwitch);
    EXPECT_EQ(oRead.m_fLastValue, 2.5f);
    oCUISplitScrollBarStyle oCopy(oRead);
    EXPECT_EQ(oCopy.m_aoBorders[2].m_iX, 8);
}
