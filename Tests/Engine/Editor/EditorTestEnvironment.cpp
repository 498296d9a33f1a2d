// The test process starts the start-up hooks (reflection, the built-in
// debug-draw switches) before its tests and stops them afterwards, as the
// application does around its run.

#include "InitHooksTestEnvironment.h"

namespace
{
::testing::Environment* const s_pEditorTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCInitHooksTestEnvironment);
} // namespace
