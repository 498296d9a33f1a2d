// The test process starts the start-up hooks (reflection and the video
// decoder registry among them) before its tests and stops them afterwards,
// as the application does around its run; the resource libraries are
// listed so that references resolve.

#include "Engine/Resources/oILibrary.h"
#include "InitHooksTestEnvironment.h"

namespace
{
class oCVideoTestEnvironment : public oCInitHooksTestEnvironment
{
public:
    void SetUp() override
    {
        oCInitHooksTestEnvironment::SetUp();
        oSResourceManager::Get().Start();
    }
};
::testing::Environment* const s_pVideoTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCVideoTestEnvironment);
} // namespace
