// The test process starts the start-up hooks (meta classes, registrations)
// and the resource manager (which tags every resource class with its
// library) before its tests, and stops the hooks afterwards, as the
// application does: a render module's rendering start resolves the built-in
// resources through those libraries, whichever test runs first.

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oILibrary.h"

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
        oSResourceManager::Get().Start();
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pRenderGlEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCRenderGlEnvironment);
} // namespace
