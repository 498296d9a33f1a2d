// The test process starts the start-up hooks (meta classes, registrations)
// before its tests and stops them afterwards, as the application does.

#include "InitHooksTestEnvironment.h"

namespace
{
::testing::Environment* const s_pVfxEffectsEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCInitHooksTestEnvironment);
} // namespace
