// The physics tests run with the start-up hooks started (meta classes made,
// group names set), as the program does.
#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

namespace
{
class oCPhysicsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pPhysicsTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCPhysicsTestEnvironment);
} // namespace
