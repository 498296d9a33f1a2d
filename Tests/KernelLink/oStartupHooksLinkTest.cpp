// A program of its own whose only tie to the files holding the kernel's
// start-up hooks is their static registration: nothing here refers to the
// node pools or the COM stand-in. The hooks are in the process list only
// because the kernel library is linked whole (the files holding them are
// compiled outside the unity batches, so no other code brings them along).
// Built a second time with the library linked as a plain archive, where the
// hooks must be missing: the check can fail.
#include "Kernel/Memory/oSNodePool.h"
#include "Kernel/Threads/oComApartment.h"
#include "Kernel/Threads/oSInitHook.h"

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
#ifdef oLINK_TEST_PLAIN_ARCHIVE
    // Linked as a plain archive: the files are left out, and the hooks with
    // them.
    EXPECT_FALSE(bNodePools);
    EXPECT_FALSE(bCom);
#else
    EXPECT_TRUE(bNodePools);
    EXPECT_TRUE(bCom);
#endif
}
