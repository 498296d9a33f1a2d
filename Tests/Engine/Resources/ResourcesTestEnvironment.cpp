// The test process starts the start-up hooks before its tests and stops them
// afterwards, as the application does around its run.

#include "Common/Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

namespace
{
class oCResourcesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pResourcesEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCResourcesEnvironment);
} // namespace
