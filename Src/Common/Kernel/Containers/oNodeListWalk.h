#pragma once

#include "Common/Kernel/Containers/oCTNodeList.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Memory/oCLifeGuard.h"

// Calls a_fnVisit on each element of an intrusive list that is linked when
// the walk starts and still linked when its turn comes, for lists whose
// elements are linked and unlinked by their owners (so that the walk cannot
// be told): a visit may unlink itself or others (those not reached yet are
// not visited), link new ones (visited by the next walk) or destroy the
// anchor's owner, which ends the walk at once. False when the owner died
// during a visit. The elements are looked up by address.
template <class T, int N, class F>
bool oWalkLinkedElements(const oCTNodeList<T, N>& a_rList, const oCLifeAnchor& a_rLife, F&& a_fnVisit)
{
    if (a_rList.IsEmpty())
        return true;
    const oCLifeGuard oAlive(a_rLife);
    oCTVector<T*> vpHeld;
    for (T* pElement : a_rList)
        vpHeld.Add(pElement);
    for (T* pElement : vpHeld)
    {
        bool bLinked = false;
        for (const T* pLinked : a_rList)
            if (pLinked == pElement)
            {
                bLinked = true;
                break;
            }
        if (!bLinked)
            continue;
        a_fnVisit(*pElement);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}
