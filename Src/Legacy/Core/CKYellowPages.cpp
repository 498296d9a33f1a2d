/*
 * Answers object queries either straight from a stored singleton pointer or by passing them
 * unchanged to an owner's QueryObject. The two helpers differ in more than the source: a fixed
 * answer ignores the count and writes the caller's slot even with null, while a route without an
 * owner returns false and leaves the slot untouched. The start parameters' single instance also
 * lives here.
 */
#include "Legacy/Core/CKYellowPages.h"

#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KStartParams.h"

namespace
{
// A fixed answer: the object into the caller's slot, true when it exists.
bool YellowPagesAnswer(IKBaseClass* a_pObject, void* a_pOut)
{
    if (a_pOut)
        *static_cast<IKBaseClass**>(a_pOut) = a_pObject;
    return a_pObject != nullptr;
}

bool YellowPagesRoute(IKBaseClass* a_pOwner, int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    return a_pOwner && a_pOwner->QueryObject(a_iCategory, a_iClassId, a_iCount, a_pOut);
}
} // namespace

KStartParams& KGetStartParams()
{
    // Built on the first call; every caller then shares and may change the same object.
    static KStartParams s_oStartParams;
    return s_oStartParams;
}

bool CKYellowPages::FindObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) const
{
    switch (a_iCategory)
    {
    case 0:
        switch (a_iClassId)
        {
        case 1: return YellowPagesAnswer(m_pServiceManager, a_pOut);
        case 2: return YellowPagesAnswer(m_pGraphicsModule, a_pOut);
        case 3: return YellowPagesAnswer(m_pSoundModule, a_pOut);
        case 4: return YellowPagesAnswer(m_pInputModule, a_pOut);
        default: return YellowPagesRoute(m_pGameLoop, a_iCategory, a_iClassId, a_iCount, a_pOut);
        }
    case 1:
        if (a_iClassId == 2)
            return YellowPagesAnswer(m_pCollisionService, a_pOut);
        if (a_iClassId == 3)
            return YellowPagesAnswer(m_pCameraService, a_pOut);
        // With either the manager or the installed lookup missing, the answer is null and false.
        return YellowPagesAnswer(m_pServiceManager && m_pfnFindService ? m_pfnFindService(m_pServiceManager, a_iClassId)
                                                                        : nullptr,
                                 a_pOut);
    case 2:
    case 4:
    case 12: return YellowPagesRoute(m_pCoreManager, a_iCategory, a_iClassId, a_iCount, a_pOut);
    case 10:
    case 13: return YellowPagesRoute(m_pGraphicsModule, a_iCategory, a_iClassId, a_iCount, a_pOut);
    case 11:
        return YellowPagesRoute(a_iClassId == 6 ? m_pCollisionService : m_pGraphicsModule, a_iCategory, a_iClassId,
                                a_iCount, a_pOut);
    // The caller's slot is not written here, even when a count of 0 gives true.
    default: return a_iCount == 0;
    }
}
