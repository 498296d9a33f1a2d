/*
 * Checks that the start hook fills the list of quality level names, that a further name goes after
 * them and that the stop hook empties it. The list is shared by the process, so the test that
 * changes it works inside a scope object.
 */
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Module/oQualityLevelNames.h"

#include <gtest/gtest.h>

namespace
{
// The process may have started the hooks already: tests start from an empty
// list and leave the list as they found it.
struct oSQualityNamesScope
{
    // Initialised before the constructor body runs, so it holds the count from before the list is
    // emptied.
    uint32_t m_uCountBefore = GetQualityLevelNameCount();
    oSQualityNamesScope()
    {
        if (m_uCountBefore)
            oQualityLevelNamesHook(false);
    }
    ~oSQualityNamesScope()
    {
        // Emptied first, so names a test added are gone before the hook refills the list.
        oQualityLevelNamesHook(false);
        if (m_uCountBefore)
            oQualityLevelNamesHook(true);
    }
};
} // namespace

TEST(oQualityLevelNames, HookFillsFiveNamesAndStopEmptiesThem)
{
    oSQualityNamesScope oScope;
    oQualityLevelNamesHook(true);
    ASSERT_EQ(GetQualityLevelNameCount(), 5u);
    const char* apExpected[] = {"Fastest", "Fast", "Good", "Beautiful", "Ultra"};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_STREQ(GetQualityLevelName(i).GetText(), apExpected[i]) << i;
    // Returns the new name's index: five names occupy 0 to 4.
    EXPECT_EQ(AddQualityLevelName(oCString("Insane")), 5u);
    EXPECT_STREQ(GetQualityLevelName(5).GetText(), "Insane");
    oQualityLevelNamesHook(false);
    EXPECT_EQ(GetQualityLevelNameCount(), 0u);
}

TEST(oQualityLevelNames, HookIsRegisteredAtItsPriority)
{
    bool bFound = false;
    for (const oSInitHook* pHook : oGetInitHookList().GetHooks())
        bFound |= pHook->m_pfnHook == &oQualityLevelNamesHook && pHook->m_uPriority == 3000;
    EXPECT_TRUE(bFound);
}
