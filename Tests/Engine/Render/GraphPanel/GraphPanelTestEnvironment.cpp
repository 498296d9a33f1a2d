// The test process starts the start-up hooks (meta classes, registrations)
// and the resource manager before its tests and stops the hooks afterwards,
// as the application does.

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

namespace
{
class oCGraphPanelEnvironment : public ::testing::Environment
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

::testing::Environment* const s_pGraphPanelEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCGraphPanelEnvironment);
} // namespace
