/*
 * Broadcasts a message with a radius and a point to the receiver objects of a scene. The point is
 * the position in the firing's context unless m_pForcePosition resolves to an object, whose world
 * position then replaces it. That pointer is looked up again after registration and resolved once
 * more at each firing.
 */
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventGameCall.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSpatiatializedEventGameCall, oCSpatiatializedEventGameCall::ClassId, oIGameCall,
                            oEMetaRoute::Virtual)

void oCSpatiatializedEventGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSpatiatializedEventGameCall;
    a_pClass->SetLabel(oSStringRef("Spatialized Event"));
    oCreateMetaAttribute<oCString, C>(202310247, "m_sMessage", oMETA_OFFSETOF(C, m_sMessage));
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(202310248, "m_fRadius", oMETA_OFFSETOF(C, m_fRadius)),
                      oSUnit::Find("Distance", "m"));
    AddGoPtrAttribute<oCGameObject, C>(202310249, "m_pForcePosition", oMETA_OFFSETOF(C, m_pForcePosition));
}

// The pointer is built with this call as its owner and takes only the path, so the copy does not
// share the other call's target or resolve in its scope.
oCSpatiatializedEventGameCall::oCSpatiatializedEventGameCall(const oCSpatiatializedEventGameCall& a_rOther)
    : oIGameCall(a_rOther), m_sMessage(a_rOther.m_sMessage), m_fRadius(a_rOther.m_fRadius), m_pForcePosition(this)
{
    m_pForcePosition.SetPath(a_rOther.m_pForcePosition.GetPath());
}

bool oCSpatiatializedEventGameCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sMessage, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fRadius, nullptr) && m_pForcePosition.Serialize(a_rSerializer);
}

void oCSpatiatializedEventGameCall::Invoke()
{
    const oSGameCallContext* pContext = GetContext();
    oCGameScene* pScene = GetScene();
    if (!pContext || !pScene)
        return;
    // The forced position is read at the moment of firing, so an object that has moved sends from
    // where it is now. If the pointer finds nothing, the context's position stands.
    oCVec3 v3Point = pContext->m_vPosition;
    if (oCGameObject* pForced = oResolveCallPointer(m_pForcePosition))
        v3Point = pForced->GetWorldPosition();
    // Reception only queues calls: the scene's objects stay as they are.
    for (oCGameObject* pObject : pScene->GetObjects())
        if (pObject->GetClassId() == oCSpatiatializedEventReceiverGo::ClassId)
            static_cast<oCSpatiatializedEventReceiverGo*>(pObject)->Receive(m_fRadius, v3Point, m_sMessage);
}

void oCSpatiatializedEventGameCall::OnSignalPostRegister()
{
    // Unlinking first drops any target held from before, so Link starts a fresh lookup once
    // registration is done.
    m_pForcePosition.Unlink();
    m_pForcePosition.Link(oEGoPtrLinkReason::Link);
}
