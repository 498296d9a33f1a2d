// The test process starts the start-up hooks and the resource manager before
// its tests and stops the hooks afterwards, as the application does.

#include "InitHooksTestEnvironment.h"
#include "Engine/Resources/oILibrary.h"

namespace
{
::testing::Environment* const s_pGraphPanelEnvironment = ::testing::AddGlobalTestEnvironment(
    new oCInitHooksTestEnvironment([] { oSResourceManager::Get().Start(); }));
} // namespace
