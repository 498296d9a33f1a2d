// The test process runs the start-up hooks down to the reflection ones (the
// meta classes are created, their members registered and the class tree
// walked) before its tests, and stops them afterwards. The hooks below those
// start the program's services (schedulers, store, engine), which the class
// tables do not need.

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class oCClassTableTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        for (oSInitHook* pHook : oGetInitHookList().GetHooks())
        {
            if (pHook->m_uPriority < oMetaHookPriorityBuildNames || !pHook->HasFunction() || pHook->m_bStarted)
                continue;
            pHook->m_pfnHook(true);
            pHook->m_bStarted = true;
            m_vpStarted.push_back(pHook);
        }
    }
    void TearDown() override
    {
        for (auto it = m_vpStarted.rbegin(); it != m_vpStarted.rend(); ++it)
        {
            (*it)->m_pfnHook(false);
            (*it)->m_bStarted = false;
        }
        m_vpStarted.clear();
    }

private:
    std::vector<oSInitHook*> m_vpStarted;
};

::testing::Environment* const s_pClassTableTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCClassTableTestEnvironment);
} // namespace
