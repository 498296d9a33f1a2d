/*
 * Calls callbacks stored in holders, stepping over the holder's first word to reach the object and
 * function pair, and wraps plain functions as entries.
 */
#include "Kernel/Threads/oSCallback.h"

namespace
{
// The callback pair of a holder sits right after its first word.
template <class TPair>
TPair& PairOf(void* a_pHolder)
{
    return *reinterpret_cast<TPair*>(static_cast<char*>(a_pHolder) + sizeof(void*));
}

struct oSPlainPair
{
    void* m_pUserData;
    oFnUserCallback m_pfnFunction;
};
} // namespace

intptr_t oSCallback::Call(void* a_pHolder, void* a_pArgument)
{
    return PairOf<oSCallback>(a_pHolder).Invoke(a_pArgument);
}

intptr_t oCallWithArg(void* a_pPlainFunction, void* a_pArgument)
{
    return reinterpret_cast<oFnPlainCallback>(a_pPlainFunction)(a_pArgument);
}

oSCallback oMakePlainCallback(oFnPlainCallback a_pfnFunction)
{
    oSCallback oEntry;
    // The function sits in the object slot, so Invoke passes it first to oCallWithArg, which casts
    // it back and calls it.
    oEntry.Set(reinterpret_cast<void*>(a_pfnFunction), &oCallWithArg);
    return oEntry;
}

intptr_t oCallPlainCallback(void* a_pHolder, void* a_pArgument)
{
    const oSPlainPair& rPair = PairOf<oSPlainPair>(a_pHolder);
    // Unlike in Invoke, null user data also prevents the call.
    if (rPair.m_pUserData && rPair.m_pfnFunction)
        rPair.m_pfnFunction(rPair.m_pUserData, a_pArgument);
    return 0;
}
