// The node pools' start-up hook, alone in its file: nothing refers to it, so
// only a whole-archive link of the kernel keeps it (the file is compiled
// outside the unity batches).
#include "Kernel/Memory/oSNodePool.h"
#include "Kernel/Threads/oSInitHook.h"

namespace
{
oSInitHook g_oNodePoolStartupHook(&oSetNodePoolsShared, oNodePoolHookPriority);
} // namespace
