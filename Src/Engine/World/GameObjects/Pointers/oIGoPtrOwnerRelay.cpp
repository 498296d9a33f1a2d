/*
 * The target is asked for again at each question, so attaching or detaching an owner takes effect
 * with the next one.
 */
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include "Engine/World/GameObjects/oCGameObject.h"

const oCTVector<oCGameObject*>& oIGoPtrOwnerRelay::GetScopeRoot(const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pTarget = GetRelayTarget();
    return pTarget ? pTarget->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oIGoPtrOwnerRelay::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pTarget = GetRelayTarget();
    return pTarget ? pTarget->FindGo(a_rName, a_rScope) : nullptr;
}

void oIGoPtrOwnerRelay::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (oIGoPtrOwner* pTarget = GetRelayTarget())
        pTarget->ListContexts(a_rLister);
}

// The conversion from game object to its owner base needs the complete oCGameObject type; a null
// object converts to a null owner.
oIGoPtrOwner* oCGoPtrOwnerGoRelay::GetRelayTarget() const
{
    return m_pRelayGo;
}
