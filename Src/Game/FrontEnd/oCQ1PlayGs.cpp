#include "Game/FrontEnd/oCQ1PlayGs.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Game.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PlayGs, oCQ1PlayGs::ClassId, oCGamePlayGs, oEMetaRoute::Virtual)

void oCQ1PlayGs::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 play");
}

void oCQ1PlayGs::Enter(const oSTime& a_rTime)
{
    oCGamePlayGs::Enter(a_rTime);
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
        pGame->GetLifeCycle().SetPaused(false);
}

void oCQ1PlayGs::Leave(const oSTime& a_rTime)
{
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
        pGame->GetLifeCycle().SetPaused(true);
    oCGamePlayGs::Leave(a_rTime);
}

bool oCQ1PlayGs::PausesGame(const char* a_pClassName)
{
    if (!a_pClassName)
        return true;
    for (const char* pRunning : {"oCQ1ShopMenuGs", "oCQ1LevelSelectorGs", "oCQ1GameCreditsGs"})
        if (std::strcmp(a_pClassName, pRunning) == 0)
            return false;
    return true;
}

void oCQ1PlayGs::OnChildPushed(const oSTime& a_rTime)
{
    oCGamePlayGs::OnChildPushed(a_rTime);
    const oIGameState* pChild = GetChild();
    if (!pChild || !PausesGame(pChild->GetMetaClass()->GetName().GetText()))
        return;
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
        pGame->GetLifeCycle().SetPaused(true);
}

void oCQ1PlayGs::OnChildPopped(const oSTime& a_rTime)
{
    oCGamePlayGs::OnChildPopped(a_rTime);
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
        pGame->GetLifeCycle().SetPaused(false);
}

bool oCQ1PlayGs::SetLookLabel(const char* a_pText)
{
    m_sLookLabel.AssignCStr(a_pText ? a_pText : "");
    return true;
}
