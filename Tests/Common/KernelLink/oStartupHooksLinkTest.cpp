// A program of its own whose only tie to the files holding the kernel's
// start-up hooks is their static registration: nothing here refers to the
// node pools or the COM stand-in. The hooks are in the process list only
// because the kernel library is linked whole.
#include "Common/Kernel/Memory/oSNodePool.h"
#include "Common/Kernel/Threads/oComApartment.h"
#include "Common/Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

TEST(oStartupHooksLink, HooksOfUnreferencedFilesAreRegistered)
{
    bool bNodePools = false;
    bool bCom = false;
    for (oSInitHook* pHook : oGetInitHookList().GetHooks())
    {
        bNodePools |= pHook->m_uPriority == oNodePoolHookPriority;
        bCom |= pHook->m_uPriority == oComInitHookPriority;
    }
    EXPECT_TRUE(bNodePools);
    EXPECT_TRUE(bCom);
}
