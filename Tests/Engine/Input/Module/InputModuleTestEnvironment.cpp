// The test process starts the start-up hooks (reflection, the settings
// sections) before its tests and stops them afterwards.

#include "InitHooksTestEnvironment.h"

namespace
{
::testing::Environment* const s_pInputModuleTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCInitHooksTestEnvironment);
} // namespace
