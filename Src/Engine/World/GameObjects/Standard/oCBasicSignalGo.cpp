#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"

#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Standard/oStandardGoLists.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicSignalGo, oCBasicSignalGo::ClassId, oIImmaterialGo, oEMetaRoute::Static)

void oCBasicSignalGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterBasicSignalGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

void oCBasicSignalGo::GameUnregister()
{
    SetListed(false);
    oIImmaterialGo::GameUnregister();
}

void oCBasicSignalGo::SetListed(bool a_bListed)
{
    m_bListed = a_bListed;
    if (a_bListed)
        oEnterSceneGoList(this, oESceneGoList::Signals);
    else
        oLeaveSceneGoList(this, oESceneGoList::Signals);
}

oIMetaClass* oCBasicSignalGo::GetSaveStateClass() const
{
    return oCGoStateBasicSignalGo::GetStaticMetaClass();
}

void oCBasicSignalGo::SaveState(oIGoState* a_pState)
{
    static_cast<oCGoStateBasicSignalGo*>(a_pState)->m_bActive = m_bActive;
}

void oCBasicSignalGo::LoadState(oIGoState* a_pState)
{
    m_bActive = static_cast<const oCGoStateBasicSignalGo*>(a_pState)->m_bActive;
    if (!m_bActive && m_bListed)
        SetListed(false);
}
