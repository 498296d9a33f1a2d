// The test process starts the start-up hooks (reflection and the video
// decoder registry among them) before its tests and stops them afterwards,
// as the application does around its run.

#include "InitHooksTestEnvironment.h"

namespace
{
::testing::Environment* const s_pVideoTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCInitHooksTestEnvironment);
} // namespace
