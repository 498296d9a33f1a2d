// The navigation tests run with the start-up hooks started (meta classes
// made, Recast's and Detour's allocators routed), as the program does.
#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

namespace
{
class oCNavigationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pNavigationTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCNavigationTestEnvironment);
} // namespace
