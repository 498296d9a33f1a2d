// The test process starts the start-up hooks and the resource manager (which
// tags every resource class with its library) before its tests: a render
// module's rendering start resolves the built-in resources through those
// libraries, whichever test runs first.

#include "InitHooksTestEnvironment.h"
#include "Engine/Resources/oILibrary.h"

namespace
{
::testing::Environment* const s_pRenderGlEnvironment = ::testing::AddGlobalTestEnvironment(
    new oCInitHooksTestEnvironment([] { oSResourceManager::Get().Start(); }));
} // namespace
