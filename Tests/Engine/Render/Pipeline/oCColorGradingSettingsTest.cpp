/*
 * Checks how a colour grading record fills and blends its working table, and that the render
 * settings classes can be found through reflection. Tables are built on the CPU as small RGBA8
 * textures, copied into a record by a reset, mixed with the table of another record by BlendFrom,
 * and read back as bytes for comparison. The fixture keeps a reference to the tables it makes, so
 * the raw pointers handed to a test stay valid until TearDown. The reflection test needs no
 * fixture and makes its one record through the meta class.
 */
#include "Engine/Render/Pipeline/oCClearSettings.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace oColorGradingTest
{
// Runtime textures made for a test, all freed afterwards.
class oCColorGradingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The held references go first, so that they no longer count when the library releases its
        // textures. The queue is freed last, so that what the earlier steps put there does not
        // reach the next test.
        m_vHeld.clear();
        oCTexture::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().FreeReleaseQueue();
    }
    // An RGBA8 table whose texel i holds the bytes a_Fill(i, channel).
    template <class F> oCTexture* MakeTable(std::uint32_t a_uWidth, std::uint32_t a_uHeight, F a_Fill)
    {
        oCTResourcePtr<oCTexture> pTable;
        const std::uint32_t uFlags = 0x05;
        oCreateRuntimeTexture(pTable, a_uWidth, a_uHeight, &uFlags);
        oCTexture* pTexture = pTable.Get();
        pTexture->Lock();
        std::uint8_t* pPixels = pTexture->AllocLockedData(a_uWidth * a_uHeight * 4);
        // Four bytes per texel: byte 6 is channel 2 of texel 1, and a 16 x 4 table takes 256
        // bytes.
        for (std::uint32_t i = 0; i < a_uWidth * a_uHeight * 4; ++i)
            pPixels[i] = a_Fill(i / 4, i % 4);
        pTexture->Unlock();
        // pTable ends with this call; the copy in m_vHeld is what keeps the returned raw pointer
        // valid.
        m_vHeld.push_back(pTable);
        return pTexture;
    }
    // Returns a copy, so a snapshot taken before a blend does not change with the table. It reads
    // the locked data after Unlock and assumes four bytes per texel.
    static std::vector<std::uint8_t> Pixels(const oCTexture* a_pTexture)
    {
        return std::vector<std::uint8_t>(a_pTexture->m_pLockedData,
                                         a_pTexture->m_pLockedData + a_pTexture->m_uWidth * a_pTexture->m_uHeight * 4);
    }

    std::vector<oCTResourcePtr<oCTexture>> m_vHeld;
};
} // namespace oColorGradingTest

using oColorGradingTest::oCColorGradingTest;

TEST_F(oCColorGradingTest, AResetCopiesTheDefaultTableIntoATableOfItsOwn)
{
    oCColorGradingSettings oRecord;
    // Without a default table (none loaded here) a reset keeps what it has.
    EXPECT_EQ(oCColorGradingSettings::GetDefaultTable(), nullptr);
    EXPECT_EQ(oRecord.GetWorkingTable(), nullptr);
    // Texels run from 0 to 63, so each byte equals its own index, up to 63 * 4 + 3 = 255. A
    // shifted or swapped copy would show.
    oCTexture* pDefault = MakeTable(16, 4, [](std::uint32_t i, std::uint32_t c) { return std::uint8_t(i * 4 + c); });
    oRecord.ResetToTable(pDefault);
    oCTexture* pWorking = oRecord.GetWorkingTable();
    ASSERT_NE(pWorking, nullptr);
    EXPECT_NE(pWorking, pDefault);
    EXPECT_EQ(pWorking->m_uWidth, 16u);
    EXPECT_EQ(pWorking->m_uHeight, 4u);
    EXPECT_EQ(pWorking->m_eFormat, oETextureFormat::RGBA8);
    EXPECT_EQ(pWorking->GetLoadFlags(), oCColorGradingSettings::WorkingTableFlags);
    EXPECT_EQ(Pixels(pWorking), Pixels(pDefault));
    // A second reset refills the same table.
    pWorking->m_pLockedData[0] = 99;
    // Byte 0 was overwritten with 99 and must return to the 0 of the pattern, in the same texture
    // object as before.
    oRecord.ResetToTable(pDefault);
    EXPECT_EQ(oRecord.GetWorkingTable(), pWorking);
    EXPECT_EQ(pWorking->m_pLockedData[0], 0);
    // Same size, other content: the working table follows the table passed in, not the one it was
    // first filled from.
    oCTexture* pOther = MakeTable(16, 4, [](std::uint32_t, std::uint32_t) { return std::uint8_t(7); });
    oRecord.ResetToTable(pOther);
    EXPECT_EQ(pWorking->m_pLockedData[0], 7);
}

TEST_F(oCColorGradingTest, BlendingMixesTexelsAndTakesTheOthersSize)
{
    const struct
    {
        // The sizes cover an equal table, a larger one (8 x 3) and a smaller one (2 x 2). The
        // weights 1 and 0 are the ends, where the result is all theirs or all mine.
        std::uint32_t m_uOtherWidth, m_uOtherHeight;
        float m_fWeight;
        std::uint8_t m_uMine, m_uTheirs;
    } aCases[] = {
        {4, 2, 0.5f, 0, 255},
        {8, 3, 0.5f, 0, 255},
        {2, 2, 0.25f, 200, 0},
        {4, 2, 1.0f, 10, 90},
        {4, 2, 0.0f, 10, 90},
    };
    for (const auto& rCase : aCases)
    {
        // Both tables are uniform, so the expected byte is the same at every texel, whichever
        // texels are paired when the sizes differ.
        oCTexture* pDefault = MakeTable(4, 2, [&](std::uint32_t, std::uint32_t) { return rCase.m_uMine; });
        oCTexture* pTheirs = MakeTable(rCase.m_uOtherWidth, rCase.m_uOtherHeight,
                                       [&](std::uint32_t, std::uint32_t) { return rCase.m_uTheirs; });
        oCColorGradingSettings oBlended;
        oBlended.ResetToTable(pDefault);
        oCColorGradingSettings oSource;
        // A designer's table becomes the source's working table.
        oCColorGradingSettings oDesigner;
        oDesigner.ResetToTable(pTheirs);
        oBlended.BlendFrom(oDesigner, rCase.m_fWeight);
        const oCTexture* pWorking = oBlended.GetWorkingTable();
        ASSERT_EQ(pWorking->m_uWidth, rCase.m_uOtherWidth);
        ASSERT_EQ(pWorking->m_uHeight, rCase.m_uOtherHeight);
        // The weight is the share of the other table. Bytes are scaled to 0..1, mixed, scaled back
        // and then truncated: 0 and 255 at weight 0.5 give 127.5, stored as 127. Integer mixing or
        // rounding would give other bytes, 128 in this case.
        const float fExpected =
            (rCase.m_uMine * (1.0f / 255.0f) * (1.0f - rCase.m_fWeight) + rCase.m_uTheirs * (1.0f / 255.0f) * rCase.m_fWeight) *
            255.0f;
        const std::vector<std::uint8_t> vPixels = Pixels(pWorking);
        for (std::uint8_t u : vPixels)
            EXPECT_EQ(u, static_cast<std::uint8_t>(fExpected)) << rCase.m_fWeight;
        // The flag has to be set after a blend at weight 0 too, where the bytes keep their values.
        EXPECT_NE(pWorking->m_uDirtyFlags & oTEXTURE_DIRTY_PIXELS, 0u);
        // The designer's table is never written.
        EXPECT_EQ(Pixels(oDesigner.GetWorkingTable())[0], rCase.m_uTheirs);
    }
}

TEST_F(oCColorGradingTest, BlendsAreSkippedWithoutAReadableRgba8Table)
{
    oCTexture* pDefault = MakeTable(4, 2, [](std::uint32_t, std::uint32_t) { return std::uint8_t(40); });
    oCColorGradingSettings oBlended;
    oBlended.ResetToTable(pDefault);
    const std::vector<std::uint8_t> vBefore = Pixels(oBlended.GetWorkingTable());

    // This record was never reset, so it has no table to read from.
    oCColorGradingSettings oMissing;
    oBlended.BlendFrom(oMissing, 0.5f);
    EXPECT_EQ(Pixels(oBlended.GetWorkingTable()), vBefore);

    oCColorGradingSettings oFloat;
    oFloat.ResetToTable(MakeTable(4, 2, [](std::uint32_t, std::uint32_t) { return std::uint8_t(200); }));
    // Only the format field changes; the bytes stay readable as RGBA8. If the format were not
    // checked, 40 and 200 at weight 0.5 would give about 120 and the comparison would fail.
    oFloat.GetWorkingTable()->m_eFormat = oETextureFormat::RGBA16F;
    oBlended.BlendFrom(oFloat, 0.5f);
    EXPECT_EQ(Pixels(oBlended.GetWorkingTable()), vBefore);

    // A record without a table of its own is never written into.
    oCColorGradingSettings oNone;
    oNone.BlendFrom(oBlended, 1.0f);
    EXPECT_EQ(oNone.GetWorkingTable(), nullptr);
    // A record of another class is ignored.
    oCGammaRenderSettings oGamma;
    // At weight 1 an accepted blend would leave nothing of the old table, so unchanged bytes show
    // that the record was turned away.
    oBlended.BlendFrom(oGamma, 1.0f);
    EXPECT_EQ(Pixels(oBlended.GetWorkingTable()), vBefore);
}

TEST_F(oCColorGradingTest, ACopyNeverSharesTheTableItBlendsInto)
{
    oCTexture* pDefault = MakeTable(4, 2, [](std::uint32_t, std::uint32_t) { return std::uint8_t(40); });
    oCColorGradingSettings oRecord;
    oRecord.ResetToTable(pDefault);
    oCColorGradingSettings oCopy(oRecord);
    oCColorGradingSettings oBright;
    oBright.ResetToTable(MakeTable(4, 2, [](std::uint32_t, std::uint32_t) { return std::uint8_t(240); }));
    // Full weight writes 240 into the copy's table. If the copy shared its table with the
    // original, the original would read 240 below instead of 40.
    oCopy.BlendFrom(oBright, 1.0f);
    EXPECT_EQ(Pixels(oRecord.GetWorkingTable())[0], 40);
    oRecord.ReleaseResources();
    EXPECT_EQ(oRecord.GetWorkingTable(), nullptr);
}

TEST(oRenderSettingsClasses, RecordsAndTheClearSettingsAreReflected)
{
    const struct
    {
        std::uint32_t m_uId;
        const char* m_pLabel;
    } aCases[] = {
        {0x0F4DA6C7, "Render pipeline settings"}, {0x130AB66A, "Depth Fog Settings"},
        {0x130AB66B, "Height Fog Settings"},      {0x11EB75B3, "Gamma Settings"},
        {0x10BE6C58, "Shadow Settings"},          {0x0F7243DA, "Color Grading Settings"},
        {0x0F4DA6D3, "Render settings"},          {0x113A8D9D, "Render Settings Zone"},
    };
    // The classes are looked up by numeric id, so a changed id fails here even when the class and
    // its label still exist. The label also names the failing case.
    for (const auto& rCase : aCases)
    {
        oIMetaClass* pClass = oFindMetaClassById(rCase.m_uId);
        ASSERT_NE(pClass, nullptr) << rCase.m_pLabel;
        EXPECT_STREQ(pClass->GetLabelText(), rCase.m_pLabel);
    }
    oIMetaClass* pBase = oIRenderPipelineSettings::GetStaticMetaClass();
    oIMetaMember* pActive = pBase->FindMemberById(0x1157C938, false);
    ASSERT_NE(pActive, nullptr);
    EXPECT_STREQ(pActive->GetLabelText(), "Active");
    oIMetaMember* pOverride = pBase->FindMemberById(0x09E8A322, false);
    ASSERT_NE(pOverride, nullptr);
    EXPECT_STREQ(pOverride->GetLabelText(), "Override default values");

    oIMetaClass* pClear = oFindMetaClassById(71758212);
    ASSERT_NE(pClear, nullptr);
    // CreateInstance returns a constructed record, which is why the default colour can be checked
    // at once. The cast relies on the id belonging to oCClearSettings.
    auto* pRecord = static_cast<oCClearSettings*>(pClear->CreateInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_cClearColor, oCColor(0.0f, 0.0f, 0.0f, 0.0f));
    oIMetaMember* pColor = pClear->FindMemberById(71758549, false);
    ASSERT_NE(pColor, nullptr);
    EXPECT_STREQ(pColor->GetLabelText(), "Color");
    EXPECT_STREQ(pColor->GetNameText(), "m_cClearColor");
    // The record did not come from new, so it is destroyed by hand and its memory goes back
    // through the meta class that made it. The destructor has to run first, while the memory is
    // still valid.
    pRecord->~oCClearSettings();
    pClear->Free(pRecord);
}
