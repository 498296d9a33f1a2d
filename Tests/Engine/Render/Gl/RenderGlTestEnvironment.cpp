// The test process starts the start-up hooks (meta classes, registrations)
// before its tests and stops them afterwards, as the application does.

#include "Common/Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

namespace
{
class oCRenderGlEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pRenderGlEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCRenderGlEnvironment);
} // namespace
