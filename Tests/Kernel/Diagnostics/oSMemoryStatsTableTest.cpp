/*
 * Checks the table that counts memory use per category. Categories are registered once under an
 * id, a caller makes one of them current, and allocations and releases are then booked on that
 * slot while the table is active. The global table is only read here; the other tests fill tables
 * of their own.
 */
#include "Kernel/Diagnostics/oSMemoryStatsTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(oSMemoryStatsTable, BuiltBeforeTheEntryWithTheDefaultCategory)
{
    const oSMemoryStatsTable& rTable = oSMemoryStatsTable::Get();
    ASSERT_GE(rTable.m_uCount, 1u);
    EXPECT_TRUE(rTable.m_bActive);
    EXPECT_EQ(0u, rTable.m_aSlots[0].m_uId);
    EXPECT_EQ(-1, rTable.m_aSlots[0].m_iValue);
    EXPECT_EQ("<default>", std::string(rTable.m_aSlots[0].m_sName.GetText(), rTable.m_aSlots[0].m_sName.Length()));
}

TEST(oSMemoryStatsTable, CountsInTheCurrentCategoryOnlyWhileActive)
{
    auto pTable = std::make_unique<oSMemoryStatsTable>();
    pTable->Register(0, oSStringRef("<default>"), -1);
    const std::uint32_t uTextures = pTable->Register(7, oSStringRef("Textures"), 0);
    EXPECT_EQ(1, pTable->Find(7));
    EXPECT_EQ(-1, pTable->Find(8));
    // Takes the slot index that Register returned, here 1, and not the id 7.
    pTable->SetCurrent(uTextures);
    pTable->CountAllocation(100);
    // A new table starts inactive, so the 100 bytes just counted are dropped.
    EXPECT_EQ(0u, pTable->m_aSlots[1].m_uBytes);
    pTable->m_bActive = true;
    pTable->CountAllocation(100);
    pTable->CountAllocation(50);
    pTable->CountRelease(100);
    EXPECT_EQ(1u, pTable->m_aSlots[1].m_uAllocations);
    // 100 + 50 - 100 leaves 50 bytes, and two allocations less one release leave 1.
    EXPECT_EQ(50u, pTable->m_aSlots[1].m_uBytes);
    EXPECT_EQ(0u, pTable->m_aSlots[0].m_uBytes);
}

TEST(oSMemoryStatsTableDeathTest, ProgrammingErrorsStopTheProgram)
{
    // The threadsafe style runs the test again in a child process for each death check, so the
    // failed calls leave this process's table unchanged.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto pTable = std::make_unique<oSMemoryStatsTable>();
    pTable->Register(3, oSStringRef("Three"), 0);
    EXPECT_DEATH(pTable->Register(3, oSStringRef("Again"), 0), "registered twice");
    const std::string sName = "Built";
    EXPECT_DEATH(pTable->Register(4, oSStringRef(sName.c_str()), 0), "not a literal");
    // Ids start at 10 to stay clear of the 3 already used. Names may repeat; only a repeated id is
    // refused.
    for (std::uint32_t i = 10; pTable->m_uCount < oSMemoryStatsTable::MaxCategories; ++i)
        pTable->Register(i, oSStringRef("Many"), 0);
    EXPECT_DEATH(pTable->Register(1000, oSStringRef("One more"), 0), "too many");
}
