#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"

#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Standard/oStandardGoLists.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDetectorGo, oCDetectorGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCDetectorGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterDetectorGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

void oCDetectorGo::GameUnregister()
{
    oLeaveSceneGoList(this, oESceneGoList::Detectors);
    oIImmaterialGo::GameUnregister();
}

void oCDetectorGo::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    if (a_bEnabled)
        oEnterSceneGoList(this, oESceneGoList::Detectors);
    else
        oLeaveSceneGoList(this, oESceneGoList::Detectors);
}

oIMetaClass* oCDetectorGo::GetSaveStateClass() const
{
    return oCGoStateDetectorGo::GetStaticMetaClass();
}

void oCDetectorGo::SaveState(oIGoState* a_pState)
{
    static_cast<oCGoStateDetectorGo*>(a_pState)->m_bActive = m_bEnabled;
}

void oCDetectorGo::LoadState(oIGoState* a_pState)
{
    const bool bActive = static_cast<const oCGoStateDetectorGo*>(a_pState)->m_bActive;
    if (bActive != m_bEnabled)
        SetEnabled(bActive);
}
