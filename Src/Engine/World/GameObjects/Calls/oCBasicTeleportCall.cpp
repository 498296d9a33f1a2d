/*
 * Puts one game object where another stands each time the call is invoked. Both objects are known
 * by path: OnSignalRegister links the pointers, Invoke resolves them anew for each run, and
 * OnSignalUnregister unlinks them. Moving the object can run code that destroys things, so Invoke
 * copies what it needs beforehand and checks a life guard between its steps.
 */
#include "Engine/World/GameObjects/Calls/oCBasicTeleportCall.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicTeleportCall, oCBasicTeleportCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCBasicTeleportCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicTeleportCall;
    a_pClass->SetLabel(oSStringRef("Basic Teleport"));
    AddGoPtrAttribute<oCGameObject, C>(239195600, "m_pObject", oMETA_OFFSETOF(C, m_pObject));
    AddGoPtrAttribute<oCGameObject, C>(239195601, "m_pDestination", oMETA_OFFSETOF(C, m_pDestination));
    oCreateMetaAttribute<bool, C>(239195602, "m_bApplyRotation", oMETA_OFFSETOF(C, m_bApplyRotation));
}

oCBasicTeleportCall::oCBasicTeleportCall(const oCBasicTeleportCall& a_rOther)
    : oIGameCall(a_rOther), m_pObject(this), m_pDestination(this), m_bApplyRotation(a_rOther.m_bApplyRotation)
{
    m_pObject.SetPath(a_rOther.m_pObject.GetPath());
    m_pDestination.SetPath(a_rOther.m_pDestination.GetPath());
}

bool oCBasicTeleportCall::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored layout; the chain stops at the first failure and leaves the members
    // after it untouched.
    return oIGameCall::Serialize(a_rSerializer) && m_pObject.Serialize(a_rSerializer) &&
           m_pDestination.Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bApplyRotation, nullptr);
}

void oCBasicTeleportCall::Invoke()
{
    oCGameObject* pObject = oResolveCallPointer(m_pObject);
    if (!pObject)
        return;
    oCGameObject* pDestination = oResolveCallPointer(m_pDestination);
    if (!pDestination)
        return;
    // Rotation and flag are copied before anything moves, because neither pDestination nor a
    // member of this call may be read after SetWorldPosition. The object thus gets the rotation
    // the destination had at the start.
    const oCQuaternion qRotation = pDestination->GetWorldRotation();
    const bool bApplyRotation = m_bApplyRotation;
    // The object's own setters may call out (an entity spawner teleports its
    // entity) and destroy it, as may a listener (or the destination, or this
    // call).
    const oCLifeGuard oObjectAlive(pObject->GetObjectLife());
    pObject->SetWorldPosition(pDestination->GetWorldPosition());
    // The life check must come first, since the notification is a call on the object itself. A
    // false answer from it ends the call before the rotation is touched.
    if (!oObjectAlive.IsAlive() || !pObject->NotifyMoveListeners(oCGameObject::PositionChanged) || !bApplyRotation)
        return;
    pObject->SetWorldRotation(qRotation);
    if (oObjectAlive.IsAlive())
        (void)pObject->NotifyMoveListeners(oCGameObject::RotationChanged); // the last thing done
}

void oCBasicTeleportCall::AppendLabel(oCString& a_rsOut) const
{
    oFormat(a_rsOut, "Teleport {0} to {1}", m_pObject.GetPath(), m_pDestination.GetPath());
}

void oCBasicTeleportCall::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    if (a_uLevel != 0)
        return;
    oCGameObject* pObject = oCallCheckObject(*this, a_pObject);
    m_pObject.ReportSceneScope(a_rReport, pObject);
    m_pObject.ReportEmpty(a_rReport, oSStringRef("Teleport Call object ptr"), pObject);
    m_pDestination.ReportNotFound(a_rReport, oSStringRef("Teleport Call dest ptr"), pObject);
}

void oCBasicTeleportCall::OnSignalRegister()
{
    m_pObject.Link(oEGoPtrLinkReason::Link);
    m_pDestination.Link(oEGoPtrLinkReason::Link);
}

void oCBasicTeleportCall::OnSignalUnregister()
{
    m_pObject.Unlink();
    m_pDestination.Unlink();
}

void oCBasicTeleportCall::OnSignalPostRegister()
{
    // Links made during the registration pass are dropped and made again, so Link does not run on
    // top of an earlier link.
    OnSignalUnregister();
    OnSignalRegister();
}
