/*
 * Ties a receiver's signal to the life of its game object and decides which events fire it. The
 * registration steps let the base go first, because the signal is registered with the scene that
 * GetScene then returns; teardown runs the other way round. Receive tests distance, then message,
 * and only then triggers the signal.
 */
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSpatiatializedEventReceiverGo, oCSpatiatializedEventReceiverGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)

void oCSpatiatializedEventReceiverGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterSpatiatializedEventReceiverGoMembers(a_pClass);
}

bool oCSpatiatializedEventReceiverGo::Serialize(oISerializer& a_rSerializer)
{
    // The order of the chain is the stored order, and the first failure stops it, so the fields
    // after that point keep their values.
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sMessageFilter, nullptr) &&
           m_oSignal.SerializeMember(a_rSerializer) && oSerializeVec3(a_rSerializer, m_v3Position) &&
           a_rSerializer.SerializeFloat(&m_fRadius, nullptr);
}

void oCSpatiatializedEventReceiverGo::GameRegister()
{
    oCGameObject::GameRegister();
    // After a false result this object no longer exists, so a step added below must stay behind
    // this check and touch no member when it fails.
    if (!m_oSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCSpatiatializedEventReceiverGo::OnPostGameRegister()
{
    oCGameObject::OnPostGameRegister();
    if (!m_oSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCSpatiatializedEventReceiverGo::GameUnregister()
{
    (void)m_oSignal.CancelPending(); // a teardown goes on
    // The base comes last, so queued calls are cancelled before it takes the object out of the
    // game.
    oCGameObject::GameUnregister();
}

void oCSpatiatializedEventReceiverGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    a_rDrawer.DrawSphere(m_v3Position, m_fRadius, a_rOptions.m_cColor);
}

void oCSpatiatializedEventReceiverGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGameObject::CheckData(a_uLevel, a_rReport);
    if (!m_oSignal.CheckData(a_uLevel, a_rReport, nullptr))
        return; // the signal went, and its holder with it
}

bool oCSpatiatializedEventReceiverGo::Receive(float a_fRadius, const oCVec3& a_rv3Point, const oCString& a_rsMessage)
{
    // With an event radius of 5 and a point 3 units away this test passes, even when m_fRadius is
    // 1.
    if (!oCVec3::IsWithinDistance(GetWorldPosition(), a_rv3Point, a_fRadius))
        return false;
    // Texts are compared only when both are set: the message "open" is refused by the filter
    // "close" but accepted by an empty one.
    if (a_rsMessage.Length() != 0 && m_sMessageFilter.Length() != 0 &&
        !(oSStringRef(a_rsMessage) == oSStringRef(m_sMessageFilter)))
        return false;
    m_oSignal.Trigger(oSGameCallContext::Of(this, a_rv3Point));
    return true;
}
