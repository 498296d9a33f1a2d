/*
 * Checks that the two forms of oCompareByDistance, by reference and by pointer, order pairs by
 * distance alone, and that qsort can use the pointer form to sort ascending.
 */
#include "Kernel/Containers/oDistanceOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(oCompareByDistance, ThreeWayAnswersAndAscendingSort)
{
    struct oSCase
    {
        float m_fFirst;
        float m_fSecond;
        int m_iExpected;
    };
    const oSCase aCases[] = {
        {2.0f, 1.0f, 1}, {1.0f, 2.0f, -1}, {1.5f, 1.5f, 0}, {-0.0f, 0.0f, 0}, {-3.0f, 0.5f, -1},
    };
    for (const oSCase& rCase : aCases)
    {
        // The indices differ in each case, so an answer of 0 for 1.5 against 1.5 shows they never
        // break a tie.
        const oSIndexDistance oFirst{7, rCase.m_fFirst};
        const oSIndexDistance oSecond{9, rCase.m_fSecond};
        EXPECT_EQ(rCase.m_iExpected, oCompareByDistance(oFirst, oSecond)) << rCase.m_fFirst << " " << rCase.m_fSecond;
        EXPECT_EQ(-rCase.m_iExpected, oCompareByDistance(&oSecond, &oFirst));
    }

    oSIndexDistance aPairs[] = {{0, 4.0f}, {1, -1.0f}, {2, 2.5f}, {3, 0.0f}, {4, 2.5f}};
    std::qsort(aPairs, 5, sizeof(oSIndexDistance),
               [](const void* a_pA, const void* a_pB) { return oCompareByDistance(a_pA, a_pB); });
    const float afSorted[] = {-1.0f, 0.0f, 2.5f, 2.5f, 4.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(afSorted[i], aPairs[i].m_fDistance);
    // Indices 2 and 4 share distance 2.5 and qsort may leave them in either order, so only the
    // ends are checked.
    EXPECT_EQ(1u, aPairs[0].m_uIndex);
    EXPECT_EQ(0u, aPairs[4].m_uIndex);
}
