/*
 * Ties a loaded window description to the time its state spends on the stack.
 */
#include "Engine/Game/oIWindowDescGs.h"

#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIWindowDescGs, 521, oIGameState, oEMetaRoute::Virtual)

oC2dWindowDescHolder& oIWindowDescGs::LoadWindowDesc(oCGameScene* a_pScene, const oCResourceRef& a_rLevel,
                                                     oCUIWindow* a_pParent, const oCIntRect& a_rScreen)
{
    oCUIWindow* pParent = a_pParent;
    // The game pointer is set by the push, before Enter; earlier than that, a null parent stays
    // null.
    if (!pParent && GetGame())
        pParent = GetGame()->GetUiDesktop();
    m_oHolder.LoadWindowDesc(a_pScene, a_rLevel, pParent, a_rScreen);
    return m_oHolder;
}

void oIWindowDescGs::Leave(const oSTime& a_rTime)
{
    // The description is unloaded while the state's input actions are still active; the base call
    // then deactivates them.
    m_oHolder.UnloadWindowDesc();
    oIGameState::Leave(a_rTime);
}
