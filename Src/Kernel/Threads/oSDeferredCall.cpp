/*
 * Prepares a call and runs it later: the Set forms all end in the first one, which stores target,
 * function, adjustment and three argument words for Run to pass on.
 */
#include "Kernel/Threads/oSDeferredCall.h"

const uint32_t oSDeferredCall::DefaultArguments[3] = {0, 0, 13};

intptr_t oSDeferredCall::Run()
{
    // The adjustment is widened with its sign and added as an unsigned word, so a negative one
    // moves the object back: target 0x1000 with -8 gives 0xFF8.
    void* pObject =
        reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(m_pTarget) + static_cast<uintptr_t>(intptr_t(m_iAdjustment)));
    return m_pfnFunction(pObject, m_auArguments);
}

void oSDeferredCall::Set(void* a_pTarget, oFnCallback a_pfnFunction, int32_t a_iAdjustment,
                         const uint32_t a_auArguments[3])
{
    m_pfnFunction = a_pfnFunction;
    m_iAdjustment = a_iAdjustment;
    m_pTarget = a_pTarget;
    m_auArguments[0] = a_auArguments[0];
    m_auArguments[1] = a_auArguments[1];
    m_auArguments[2] = a_auArguments[2];
}

void oSDeferredCall::Set(const oSTarget& a_rTarget, const uint32_t a_auArguments[3])
{
    Set(a_rTarget.m_pTarget, a_rTarget.m_pfnFunction, a_rTarget.m_iAdjustment, a_auArguments);
}

void oSDeferredCall::SetForward(void* a_pBoundHolder)
{
    Set(a_pBoundHolder, &oSCallback::Call, 0, DefaultArguments);
}

void oSDeferredCall::SetPlainForward(void* a_pPlainHolder, const uint32_t a_auArguments[3])
{
    Set(a_pPlainHolder, &oCallPlainCallback, 0, a_auArguments);
}
