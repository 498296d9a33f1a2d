/*
 * Copies the stored position and rotation over the working copy at the game's phase changes and
 * after serializing, while stored setters write both.
 */
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCDynPosRotGo, oCDynPosRotGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCDynPosRotGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Dynamic position-rotation"));
}

bool oCDynPosRotGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bOk = oCPosRotGo::Serialize(a_rSerializer);
    // Runs on writing too and when the base fails, so saving a moved object puts it back at its
    // stored transform.
    ResetDynamic();
    return bOk;
}

void oCDynPosRotGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    ResetDynamic();
}

void oCDynPosRotGo::GameUnregister()
{
    ResetDynamic();
    oCPosRotGo::GameUnregister();
}

void oCDynPosRotGo::GameStart()
{
    oCPosRotGo::GameStart();
    ResetDynamic();
}

void oCDynPosRotGo::GameStop()
{
    ResetDynamic();
    oCPosRotGo::GameStop();
}

void oCDynPosRotGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_v3Position = a_rv3Position;
    // Goes through the virtual setter, so a derived override also sees stored moves; ResetDynamic
    // bypasses it.
    SetDynamicPosition(a_rv3Position);
}

void oCDynPosRotGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    SetDynamicRotation(a_rqRotation);
}

void oCDynPosRotGo::ResetDynamic()
{
    m_v3DynPosition = m_v3Position;
    m_qDynRotation = m_qRotation;
}
