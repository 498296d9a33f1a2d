#include "Game/FrontEnd/oCQ1PlayGs.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Game.h"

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

bool oCQ1PlayGs::SetLookLabel(const char* a_pText)
{
    m_sLookLabel.AssignCStr(a_pText ? a_pText : "");
    return true;
}
