// The test process starts the start-up hooks (reflection among them) before
// its tests and stops them afterwards, as the application does around its
// run: bank sets resolve through their library, which needs their meta class.

#include "InitHooksTestEnvironment.h"

namespace
{
::testing::Environment* const s_pAudioTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCInitHooksTestEnvironment);
} // namespace
