/*
 * Holds a table of nine levels by three steles to its rules in memory, in a copy and on a tape,
 * and looks at a freshly made input binding. SetMedal and GetMedal guard the bounds and keep
 * medals at 3 or below, while Serialize takes in whatever the tape holds. HasValidMedals is
 * therefore the check that counts after a read. A tape has to be filled and then switched with
 * StartReading before a table can read it.
 */
#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oSGameInputBinding.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(oCQ1StelesProgression, MedalsStartAtZeroAndCopyAllTwentySevenIntoASlot)
{
    oCQ1StelesProgression oRunning;
    for (std::uint32_t uLevel = 0; uLevel < 9; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < 3; ++uStele)
        {
            EXPECT_EQ(oRunning.GetMedal(uLevel, uStele), 0u);
            // The pattern runs 0, 1, 2, 3 across the rows: level 1, stele 0 gets 3 and level 1,
            // stele 1 gets 4 % 4 = 0. Neighbours differ, so a mixed-up index shows.
            oRunning.SetMedal(uLevel, uStele, (uLevel * 3 + uStele) % 4);
        }
    oCQ1StelesProgression oSlot;
    // The source holds (8 * 3 + 2) % 4 = 2 here, so this 3 survives only if the copy misses the
    // last cell.
    oSlot.SetMedal(8, 2, 3);
    oSlot.CopyResultsFrom(oRunning);
    for (std::uint32_t uLevel = 0; uLevel < 9; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < 3; ++uStele)
            EXPECT_EQ(oSlot.GetMedal(uLevel, uStele), oRunning.GetMedal(uLevel, uStele)) << uLevel << uStele;
    EXPECT_EQ(oSlot.GetMetaClass(), oCQ1StelesProgression::GetStaticMetaClass());
}

TEST(oCQ1StelesProgression, SavesTheMedalsRowByRowAndStopsAtAFailedValue)
{
    oCQ1StelesProgression oSaved;
    oSaved.SetMedal(0, 1, 2);
    oSaved.SetMedal(8, 2, 3);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSaved.Serialize(oTape));
    // Nine rows of three, with no length stored in front.
    ASSERT_EQ(oTape.m_vLog.size(), 27u);
    for (const std::string& rEntry : oTape.m_vLog)
        EXPECT_EQ(rEntry, "u:<null>");
    oTape.StartReading();
    oCQ1StelesProgression oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oRead.GetMedal(0, 1), 2u);
    EXPECT_EQ(oRead.GetMedal(8, 2), 3u);

    // The fifth value fails: the four before it are read, the rest kept.
    oCTapeSerializer oBroken;
    oBroken.m_vTape = oTape.m_vTape;
    // Ones differ from both the default 0 and the 3 set below, which tells read cells from kept
    // ones.
    for (std::int32_t i = 0; i < 27; ++i)
        oBroken.m_vTape[static_cast<std::size_t>(i)] = oCTapeSerializer::MakeUInt32(1);
    oBroken.StartReading();
    oBroken.m_iFailAtCall = 4;
    oCQ1StelesProgression oPartial;
    oPartial.SetMedal(2, 2, 3);
    EXPECT_FALSE(oPartial.Serialize(oBroken));
    // Value number is level * 3 + stele: (1, 0) is value 3, the last one read, and (1, 1) is value
    // 4, where the read stops.
    EXPECT_EQ(oPartial.GetMedal(1, 0), 1u);
    EXPECT_EQ(oPartial.GetMedal(1, 1), 0u);
    EXPECT_EQ(oPartial.GetMedal(2, 2), 3u);
}

TEST(oCQ1StelesProgression, StelesOutsideTheTableAreIgnoredAndStoredMedalsAboveGoldAreFound)
{
    struct oSCase
    {
        std::uint32_t m_uLevel;
        std::uint32_t m_uStele;
        std::uint32_t m_uMedal;
        bool m_bStored;
        std::uint32_t m_uRead;
    };
    // The return value speaks for the cell, not the medal: {4, 1, 4} answers true because the cell
    // exists, yet 0 is read back because 4 is above the top medal.
    const oSCase aCases[] = {
        {0, 0, 3, true, 3},  {8, 2, 1, true, 1},   {9, 0, 2, false, 0},  {0, 3, 2, false, 0},
        {4, 1, 4, true, 0},  {4, 2, UINT32_MAX, true, 0},  {UINT32_MAX, UINT32_MAX, 1, false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCQ1StelesProgression oSteles;
        EXPECT_EQ(oSteles.SetMedal(rCase.m_uLevel, rCase.m_uStele, rCase.m_uMedal), rCase.m_bStored)
            << rCase.m_uLevel << "," << rCase.m_uStele;
        EXPECT_EQ(oSteles.GetMedal(rCase.m_uLevel, rCase.m_uStele), rCase.m_uRead)
            << rCase.m_uLevel << "," << rCase.m_uStele;
        EXPECT_TRUE(oSteles.HasValidMedals());
    }
    // A saved table is read as stored; a medal above gold is found by the
    // check a save slot makes.
    oCTapeSerializer oTape;
    for (std::int32_t i = 0; i < 27; ++i)
        oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(i == 0 ? 7 : (i == 2 ? 3 : 0)));
    oTape.StartReading();
    oCQ1StelesProgression oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oRead.GetMedal(0, 0), 7u);
    EXPECT_EQ(oRead.GetMedal(0, 2), 3u);
    EXPECT_FALSE(oRead.HasValidMedals());
    // Cell (0, 0) held the one bad medal; the 3 in (0, 2) is still within range.
    oRead.SetMedal(0, 0, 1);
    EXPECT_TRUE(oRead.HasValidMedals());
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
