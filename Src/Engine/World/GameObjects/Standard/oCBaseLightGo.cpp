/*
 * Carries a light's visibility and camera flag into its saved state and back, and ends a restore
 * with a refresh of the light.
 */
#include "Engine/World/GameObjects/Standard/oCBaseLightGo.h"

#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBaseLightGo, oCBaseLightGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCBaseLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterBaseLightGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

oIMetaClass* oCBaseLightGo::GetSaveStateClass() const
{
    return oCGoStateBaseLight::GetStaticMetaClass();
}

// The cast is unchecked: the state must be of the class GetSaveStateClass answers.
void oCBaseLightGo::SaveState(oIGoState* a_pState)
{
    auto* pState = static_cast<oCGoStateBaseLight*>(a_pState);
    pState->m_bVisible = IsVisible();
    pState->m_bCameraEnabled = m_bCameraEnabled;
}

void oCBaseLightGo::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCGoStateBaseLight*>(a_pState);
    SetVisible(pState->m_bVisible);
    m_bCameraEnabled = pState->m_bCameraEnabled;
    // Comes last, so an override of RefreshLight sees both restored values.
    RefreshLight();
}
