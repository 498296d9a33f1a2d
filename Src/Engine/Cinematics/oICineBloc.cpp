#include "Engine/Cinematics/oICineBloc.h"

#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

const oCTVector<oCGameObject*>& oICineBloc::GetScopeRoot(const oSStringRef& a_rScope)
{
    return oGetGoScopeRoot(m_pLevel, m_pScene, a_rScope);
}

oCGameObject* oICineBloc::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return oFindGoInScope(m_pLevel, m_pScene, a_rName, a_rScope);
}

void oICineBloc::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    oListGoScopeContexts(m_pScene, a_rLister);
}
