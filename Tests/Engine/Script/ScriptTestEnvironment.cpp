// The test process starts the start-up hooks (reflection among them) before
// its tests and stops them afterwards, as the application does around its run.

#include "Common/Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

namespace
{
class oCScriptTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pScriptTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCScriptTestEnvironment);
} // namespace
