/*
 * Matches context names against a pointer's path and supplies a shared empty collection.
 */
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

void _oCGoPtrContextLoadedLister::OnContext(const oSStringRef& a_rName)
{
    if (m_bFound)
        return;
    const std::uint32_t uLength = a_rName.Length();
    // The length test comes first, so the index stays inside the path.
    m_bFound = m_rPath.Length() > uLength && m_rPath.StartsWith(a_rName) && m_rPath[uLength] == ':';
}

const oCTVector<oCGameObject*>& oSharedEmptyGoArray()
{
    static const oCTVector<oCGameObject*> s_vpEmpty;
    return s_vpEmpty;
}
