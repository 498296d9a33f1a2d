/*
 * Checks that equal blend states share one table entry, since a render state carries only an index
 * into the table. The first test goes through the free functions and the table behind them, so it
 * compares counts and indices with what is already there. The second makes a table of its own,
 * whose indices can be stated exactly. Both create the recording module first, which logs the
 * index of each new entry.
 */
#include "Engine/Render/Pipeline/oSRenderState.h"

#include "oCRecordingPipelineModule.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(RenderStateTest, BlocksShareOneEntryPerDistinctBlendState)
{
    oCRecordingPipelineModule oModule;
    oSRenderState oFirst, oSecond;
    oFirst.m_uDepthFunction = 3;
    oFirst.m_aiScissor[2] = 7;
    oInitRenderState(oFirst);
    oInitRenderState(oSecond);
    EXPECT_EQ(oFirst.m_uDepthFunction, 0u);
    EXPECT_EQ(oFirst.m_aiScissor[2], 0);
    EXPECT_EQ(oFirst.m_uBlendState, oSecond.m_uBlendState) << "the default state is stored once";
    EXPECT_EQ(oFirst.m_uBlendState, oSRenderState().m_uBlendState);
    EXPECT_TRUE(oGetBlendState(oFirst) == oSBlendState());

    oSBlendState oAdditive;
    oAdditive.m_aTargets[0].m_uMode = 2;
    const std::uint32_t uCountBefore = oGetBlendStateCount();
    oSetBlendState(oFirst, oAdditive);
    oSetBlendState(oSecond, oAdditive);
    EXPECT_EQ(oFirst.m_uBlendState, oSecond.m_uBlendState);
    // An upper bound rather than an exact count, because the shared table may already hold this
    // state.
    EXPECT_LE(oGetBlendStateCount(), uCountBefore + 1);
    EXPECT_TRUE(oGetBlendState(oSecond) == oAdditive);

    // Entry 3's equation alone makes another state; so does a colour-write switch.
    oSBlendState oOther = oAdditive;
    oOther.m_aTargets[3].m_uEquation = 1;
    oSBlendState oNoWrite = oAdditive;
    oNoWrite.m_aTargets[2].m_bWriteColor = false;
    const std::uint32_t uOther = oFindOrAddBlendState(oOther);
    const std::uint32_t uNoWrite = oFindOrAddBlendState(oNoWrite);
    EXPECT_NE(uOther, oFirst.m_uBlendState);
    EXPECT_NE(uNoWrite, oFirst.m_uBlendState);
    EXPECT_NE(uOther, uNoWrite);
    EXPECT_EQ(oFindOrAddBlendState(oOther), uOther);
    EXPECT_TRUE(oGetBlendStateAt(uOther) == oOther);
    // The module heard of each new entry once, at its index.
    for (std::uint32_t uIndex : {uOther, uNoWrite})
        EXPECT_EQ(std::count(oModule.m_vuNewBlendStates.begin(), oModule.m_vuNewBlendStates.end(), uIndex), 1) << uIndex;
    // Past the table: the default state.
    EXPECT_TRUE(oGetBlendStateAt(0xFFFFFFFFu) == oSBlendState());
}

TEST(RenderStateTest, ATargetStateTableStartsWithTheDefaultAndKeepsCopiesAtStableIndices)
{
    oCRecordingPipelineModule oModule;
    oSTargetStateTable oTable;
    ASSERT_EQ(oTable.GetCount(), 1u);
    EXPECT_TRUE(oTable.GetAt(0) == oSBlendState());
    EXPECT_EQ(oTable.FindOrAdd(oSBlendState()), 0u);
    // The default entry exists from construction and finding it adds nothing, so nothing is
    // reported.
    EXPECT_TRUE(oModule.m_vuNewBlendStates.empty());

    oSBlendState oState;
    oState.m_aTargets[1].m_uMode = 3;
    EXPECT_EQ(oTable.FindOrAdd(oState), 1u);
    // oState changes after it was added; a table that kept a reference would now show mode 1 at
    // index 1 instead of 3.
    const oSBlendState oStored = oState;
    oState.m_aTargets[1].m_uMode = 1;
    EXPECT_TRUE(oTable.GetAt(1) == oStored) << "the table holds a copy";
    EXPECT_EQ(oTable.FindOrAdd(oState), 2u);
    EXPECT_EQ(oTable.FindOrAdd(oStored), 1u);
    EXPECT_EQ(oTable.GetCount(), 3u);
    EXPECT_EQ(oModule.m_vuNewBlendStates, (std::vector<std::uint32_t>{1, 2}));
    // Entries 0 to 2 are taken, so 3 is the first index past the end.
    EXPECT_TRUE(oTable.GetAt(3) == oSBlendState());
}
