#include "Kernel/Containers/oCAddressSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Addresses of neighbouring elements (as arrays and pools hand them out) in
// two blocks: every added one is found, none of the others (the own block's
// elements past those added included), the null address only when added,
// and a repeat anywhere in the list is seen.
TEST(oCAddressSet, FindsExactlyTheAddedAddressesAndSeesRepeats)
{
    std::vector<double> vdOwn(600), vdOther(600);
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uCount;
        bool m_bNull;
        int m_iRepeatAt; // -1: none
    };
    const oSCase aCases[] = {
        {"empty", 0, false, -1},
        {"one", 1, false, -1},
        {"the null address alone", 0, true, -1},
        {"many", 600, false, -1},
        {"many with null", 600, true, -1},
        {"a repeat of the first, added last", 600, false, 0},
        {"a repeat of the last", 600, false, 599},
        {"a repeat in one", 1, false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCAddressSet oSet;
        for (std::uint32_t u = 0; u < rCase.m_uCount; ++u)
            oSet.Add(&vdOwn[u]);
        if (rCase.m_bNull)
            oSet.Add(nullptr);
        if (rCase.m_iRepeatAt >= 0)
            oSet.Add(&vdOwn[rCase.m_iRepeatAt]);
        oSet.Build();
        for (std::uint32_t u = 0; u < vdOwn.size(); ++u)
        {
            EXPECT_EQ(oSet.Contains(&vdOwn[u]), u < rCase.m_uCount) << "own " << u;
            EXPECT_FALSE(oSet.Contains(&vdOther[u])) << "other " << u;
        }
        EXPECT_EQ(oSet.Contains(nullptr), rCase.m_bNull);
        EXPECT_EQ(oSet.HasRepeats(), rCase.m_iRepeatAt >= 0);
    }
}

// Build reads what was added so far; an address added later is found after
// the next Build.
TEST(oCAddressSet, AnAddressAddedAfterBuildIsFoundAfterTheNextBuild)
{
    int aiValues[3] = {};
    oCAddressSet oSet;
    oSet.Add(&aiValues[0]);
    oSet.Build();
    oSet.Add(&aiValues[1]);
    EXPECT_TRUE(oSet.Contains(&aiValues[0]));
    EXPECT_FALSE(oSet.Contains(&aiValues[1]));
    oSet.Build();
    EXPECT_TRUE(oSet.Contains(&aiValues[1]));
    EXPECT_FALSE(oSet.Contains(&aiValues[2]));
    EXPECT_FALSE(oSet.HasRepeats());
}
