#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oSGameInputBinding.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(oCQ1StelesProgression, ResultsStartAtZeroAndCopyAllTwentySevenIntoASlot)
{
    oCQ1StelesProgression oRunning;
    for (std::uint32_t uLevel = 0; uLevel < 9; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < 3; ++uStele)
        {
            EXPECT_EQ(oRunning.GetResult(uLevel, uStele), 0);
            oRunning.SetResult(uLevel, uStele, static_cast<std::int32_t>(uLevel * 3 + uStele) % 4);
        }
    oCQ1StelesProgression oSlot;
    oSlot.SetResult(8, 2, 3);
    oSlot.CopyResultsFrom(oRunning);
    for (std::uint32_t uLevel = 0; uLevel < 9; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < 3; ++uStele)
            EXPECT_EQ(oSlot.GetResult(uLevel, uStele), oRunning.GetResult(uLevel, uStele)) << uLevel << uStele;
    EXPECT_EQ(oSlot.GetMetaClass(), oCQ1StelesProgression::GetStaticMetaClass());
}

TEST(oCQ1StelesProgression, SavesTheResultsRowByRowAndStopsAtAFailedValue)
{
    oCQ1StelesProgression oSaved;
    oSaved.SetResult(0, 1, 2);
    oSaved.SetResult(8, 2, 3);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSaved.Serialize(oTape));
    ASSERT_EQ(oTape.m_vLog.size(), 27u);
    for (const std::string& rEntry : oTape.m_vLog)
        EXPECT_EQ(rEntry, "i:<null>");
    oTape.StartReading();
    oCQ1StelesProgression oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oRead.GetResult(0, 1), 2);
    EXPECT_EQ(oRead.GetResult(8, 2), 3);

    // The fifth value fails: the four before it are read, the rest kept.
    oCTapeSerializer oBroken;
    oBroken.m_vTape = oTape.m_vTape;
    for (std::int32_t i = 0; i < 27; ++i)
        oBroken.m_vTape[static_cast<std::size_t>(i)] = oCTapeSerializer::MakeInt32(1);
    oBroken.StartReading();
    oBroken.m_iFailAtCall = 4;
    oCQ1StelesProgression oPartial;
    oPartial.SetResult(2, 2, 3);
    EXPECT_FALSE(oPartial.Serialize(oBroken));
    EXPECT_EQ(oPartial.GetResult(1, 0), 1);
    EXPECT_EQ(oPartial.GetResult(1, 1), 0);
    EXPECT_EQ(oPartial.GetResult(2, 2), 3);
}

TEST(oCQ1StelesProgression, StelesOutsideTheTableAreRefusedAndRanksOutsideZeroToThreeReadZero)
{
    struct oSCase
    {
        std::uint32_t m_uLevel;
        std::uint32_t m_uStele;
        std::int32_t m_iRank;
        bool m_bStored;
        std::int32_t m_iRead;
    };
    const oSCase aCases[] = {
        {0, 0, 3, true, 3},  {8, 2, 1, true, 1},   {9, 0, 2, false, 0},  {0, 3, 2, false, 0},
        {4, 1, 4, true, 0},  {4, 2, -1, true, 0},  {UINT32_MAX, UINT32_MAX, 1, false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCQ1StelesProgression oSteles;
        EXPECT_EQ(oSteles.SetResult(rCase.m_uLevel, rCase.m_uStele, rCase.m_iRank), rCase.m_bStored)
            << rCase.m_uLevel << "," << rCase.m_uStele;
        EXPECT_EQ(oSteles.GetResult(rCase.m_uLevel, rCase.m_uStele), rCase.m_iRead)
            << rCase.m_uLevel << "," << rCase.m_uStele;
    }
    // A saved table holding ranks outside 0 to 3 reads them as 0.
    oCTapeSerializer oTape;
    for (std::int32_t i = 0; i < 27; ++i)
        oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(i == 0 ? 7 : (i == 1 ? -2 : (i == 2 ? 3 : INT32_MIN))));
    oTape.StartReading();
    oCQ1StelesProgression oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oRead.GetResult(0, 0), 0);
    EXPECT_EQ(oRead.GetResult(0, 1), 0);
    EXPECT_EQ(oRead.GetResult(0, 2), 3);
    EXPECT_EQ(oRead.GetResult(8, 2), 0);
}

TEST(oSGameInputBinding, ANewBindingIsUnnamedAndBoundToNothing)
{
    const oSGameInputBinding oBinding;
    EXPECT_EQ(oBinding.m_sName.Length(), 0u);
    for (const auto& rGroup : oBinding.m_aauCodes)
        for (std::uint32_t uCode : rGroup)
            EXPECT_EQ(uCode, 263u);
    static_assert(sizeof(oBinding.m_aauCodes) == 20 * sizeof(std::uint32_t));
}
