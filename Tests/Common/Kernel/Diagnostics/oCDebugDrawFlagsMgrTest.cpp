/*
 * Asks the static flag query with no registry alive and then with a local one, which the query
 * finds without being handed it.
 */
#include "Common/Kernel/Diagnostics/oCDebugDrawFlagsMgr.h"

#include <gtest/gtest.h>

namespace
{
TEST(oCDebugDrawFlagsMgr, NoRegistryMeansDisabled)
{
    // The registry in the other test is a local variable, so it is gone when that test ends and
    // the order of the tests does not matter.
    ASSERT_FALSE(oCDebugDrawFlagsMgr::HasInstance());
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(0x1234));
}

TEST(oCDebugDrawFlagsMgr, AnswersFromTheLiveRegistry)
{
    oCDebugDrawFlagsMgr oRegistry;
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(7)); // empty registry
    oRegistry.RegisterFlag(7, "Collision", "Physics", true);
    oRegistry.RegisterFlag(9, "NavMesh", "Navigation", false);
    EXPECT_TRUE(oCDebugDrawFlagsMgr::IsFlagEnabled(7));
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(9));
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(8)); // never registered
    EXPECT_TRUE(oRegistry.SetFlagEnabled(9, true));
    EXPECT_TRUE(oCDebugDrawFlagsMgr::IsFlagEnabled(9));
    EXPECT_FALSE(oRegistry.SetFlagEnabled(8, true));
    // Registering a known id again replaces its state without adding an entry. Setting the unknown
    // id 8 added none either, so only 7 and 9 are counted.
    oRegistry.RegisterFlag(7, "Collision", "Physics", false);
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(7));
    EXPECT_EQ(oRegistry.GetFlagIds().Count(), 2u);
}
} // namespace
