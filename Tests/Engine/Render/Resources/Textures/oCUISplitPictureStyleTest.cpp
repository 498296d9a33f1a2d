/*
 * Checks that a split picture style reads stored records of versions 1 to 6 and survives a save
 * and load. The first test feeds scripted values straight to Serialize, with the class version set
 * on the reader beforehand, and compares the result with a table row. The second goes through a
 * real byte buffer and then the copy constructor. The scripted values stand in stored order, so a
 * change to the order in Serialize has to be matched here.
 */
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

#include <vector>

TEST(oCUISplitPictureStyle, EachStoredVersionReadsItsFieldsAndLeavesTheRestAtTheirDefaults)
{
    // Texture reference (category, path), borders, the screen border record.
    const std::vector<oCScriptedReader::Value> vBase = {std::string(), std::string(), 6,     7,
                                                        true,          false,         0.25f, 0.5f};
    struct oSCase
    {
        std::uint16_t m_uVersion;
        std::vector<oCScriptedReader::Value> m_vMore;
        std::uint32_t m_uTilesX;
        float m_fRed;
        bool m_bFlag;
        float m_fFactor;
    };
    // Each row holds the version, the values stored after the base record, then the expected
    // horizontal tiles, red, flag and factor. Version 2 adds the tile counts, 3 the colour, 4 the
    // flag and 5 the factor. Versions 1 to 3 expect a false flag although a fresh style has it
    // true, so reading such a record must clear it.
    const oSCase aCases[] = {
        {1, {}, 1, 1.0f, false, 1.0f},
        {2, {3u, 4u}, 3, 1.0f, false, 1.0f},
        {3, {3u, 4u, 0.5f, 0.25f, 0.125f, 1.0f}, 3, 0.5f, false, 1.0f},
        {4, {3u, 4u, 0.5f, 0.25f, 0.125f, 1.0f, true}, 3, 0.5f, true, 1.0f},
        {5, {3u, 4u, 0.5f, 0.25f, 0.125f, 1.0f, false, 2.5f}, 3, 0.5f, false, 2.5f},
        {6, {3u, 4u, 0.5f, 0.25f, 0.125f, 1.0f, true, 2.5f}, 3, 0.5f, true, 2.5f},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<oCScriptedReader::Value> v = vBase;
        v.insert(v.end(), rCase.m_vMore.begin(), rCase.m_vMore.end());
        oCScriptedReader oReader(v);
        oReader.SetClassVersion(oCUISplitPictureStyle::ClassId, rCase.m_uVersion);
        oCUISplitPictureStyle oStyle;
        ASSERT_TRUE(oStyle.Serialize(oReader)) << rCase.m_uVersion;
        EXPECT_EQ(oReader.Left(), 0u) << rCase.m_uVersion << ": every stored field read";
        EXPECT_EQ(oStyle.m_iBorderX, 6);
        EXPECT_EQ(oStyle.m_iBorderY, 7);
        EXPECT_TRUE(oStyle.m_oScreenBorder.m_bEnabled);
        EXPECT_EQ(oStyle.m_oScreenBorder.m_fY, 0.5f);
        EXPECT_EQ(oStyle.m_uTilesX, rCase.m_uTilesX) << rCase.m_uVersion;
        // Rows that store tiles store 3 and 4, so the expected vertical count follows from the
        // horizontal one.
        EXPECT_EQ(oStyle.m_uTilesY, rCase.m_uTilesX == 1 ? 1u : 4u) << rCase.m_uVersion;
        EXPECT_EQ(oStyle.m_oColor.m_fR, rCase.m_fRed) << rCase.m_uVersion;
        EXPECT_EQ(oStyle.m_oColor.m_fA, 1.0f) << rCase.m_uVersion;
        EXPECT_EQ(oStyle.m_bFlag, rCase.m_bFlag) << rCase.m_uVersion;
        EXPECT_EQ(oStyle.m_fFactor, rCase.m_fFactor) << rCase.m_uVersion;
    }

    // A short record fails the read.
    oCScriptedReader oShort(std::vector<oCScriptedReader::Value>(vBase.begin(), vBase.end() - 1));
    // Seven of the eight base values remain; the one cut off is the 0.5 meant for m_fY of the
    // screen border.
    oShort.SetClassVersion(oCUISplitPictureStyle::ClassId, 1);
    oCUISplitPictureStyle oStyle;
    EXPECT_FALSE(oStyle.Serialize(oShort));
}

TEST(oCUISplitPictureStyle, WritesTheNewestFormAndReadsItBack)
{
    oCUISplitPictureStyle oDefault;
    EXPECT_TRUE(oDefault.m_bFlag);
    EXPECT_EQ(oDefault.m_fFactor, 1.0f);
    EXPECT_EQ(oDefault.m_uTilesX, 1u);
    EXPECT_EQ(oDefault.m_oColor.m_fG, 1.0f);

    // The tile count, green, flag and factor differ from the defaults checked above, so a field
    // lost on the way shows.
    oCUISplitPictureStyle oStyle;
    oStyle.m_iBorderX = 12;
    oStyle.m_iBorderY = -3;
    oStyle.m_oScreenBorder = {true, true, 0.125f, 0.25f};
    oStyle.m_uTilesX = 5;
    oStyle.m_uTilesY = 2;
    oStyle.m_oColor = oCColor(0.5f, 0.25f, 0.125f, 0.75f);
    oStyle.m_bFlag = false;
    oStyle.m_fFactor = 3.0f;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oStyle, vBytes));
    oCUISplitPictureStyle oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(oRead.m_iBorderX, 12);
    EXPECT_EQ(oRead.m_iBorderY, -3);
    EXPECT_TRUE(oRead.m_oScreenBorder.m_bRelativeToScreenHeight);
    EXPECT_EQ(oRead.m_oScreenBorder.m_fX, 0.125f);
    EXPECT_EQ(oRead.m_uTilesX, 5u);
    EXPECT_EQ(oRead.m_uTilesY, 2u);
    EXPECT_EQ(oRead.m_oColor.m_fA, 0.75f);
    EXPECT_FALSE(oRead.m_bFlag);
    EXPECT_EQ(oRead.m_fFactor, 3.0f);
    oCUISplitPictureStyle oCopy(oRead);
    EXPECT_EQ(oCopy.m_fFactor, 3.0f);
    EXPECT_EQ(oCopy.m_uTilesX, 5u);
}
