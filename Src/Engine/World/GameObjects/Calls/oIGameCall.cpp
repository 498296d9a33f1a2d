/*
 * Keeps the link between a call and its signal, and answers a call's queries through that link.
 * Attaching and detaching change m_pSignal and the signal's list together; scope look-ups go on to
 * the signal's owner, while scene and context come from the signal itself. A call without a signal
 * therefore gets empty or null answers. The context built for a firing and the versioned reading
 * of the delay are here too.
 */
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameCall, oIGameCall::ClassId, oISerializableCall0, oEMetaRoute::Virtual)

void oIGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
    auto* pDelay = oCreateMetaAttribute<float, oIGameCall>(5235, "m_fDelay", oMETA_OFFSETOF(oIGameCall, m_fDelay));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pDelay, 0.0f);
    oSetMetaFieldUnit(pDelay, oSUnit::Find("Duration", "s"));
}

oSGameCallContext oSGameCallContext::Of(oCGameObject* a_pSender, const oCVec3& a_rPosition)
{
    oSGameCallContext oContext;
    // A null sender is allowed: game and scene stay null, but the position is still passed on.
    if (a_pSender)
    {
        oContext.m_pGame = a_pSender->GetOwner();
        oContext.m_pScene = a_pSender->GetScene();
    }
    oContext.m_pSender = a_pSender;
    oContext.m_vPosition = a_rPosition;
    return oContext;
}

// The list node starts fresh and m_pSignal keeps its null default; copying the link would name a
// signal whose list does not hold this copy.
oIGameCall::oIGameCall(const oIGameCall& a_rOther)
    : oISerializableCall0(a_rOther), oCTNodeListNode<oIGameCall, 0>(), oIGoPtrOwner(), m_fDelay(a_rOther.m_fDelay)
{
}

const oCTVector<oCGameObject*>& oIGameCall::GetScopeRoot(const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pOwner = m_pSignal ? m_pSignal->GetOwner() : nullptr;
    // The result is a reference, so the case without an owner needs a shared array rather than a
    // local one.
    return pOwner ? pOwner->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oIGameCall::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    oIGoPtrOwner* pOwner = m_pSignal ? m_pSignal->GetOwner() : nullptr;
    return pOwner ? pOwner->FindGo(a_rName, a_rScope) : nullptr;
}

void oIGameCall::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (oIGoPtrOwner* pOwner = m_pSignal ? m_pSignal->GetOwner() : nullptr)
        pOwner->ListContexts(a_rLister);
}

bool oIGameCall::Serialize(oISerializer& a_rSerializer)
{
    if (!oISerializableCall0::Serialize(a_rSerializer))
        return false;
    // Data of minor version 0 holds no delay; reading one would consume whatever is stored next.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeFloat(&m_fDelay, nullptr);
}

void oIGameCall::AttachToSignal(oCSerializableCallSignal0* a_pSignal)
{
    // The class id must match exactly, which is what makes the unchecked cast below valid.
    if (!a_pSignal || a_pSignal->GetClassId() != oCGameCallSignal::ClassId)
        return;
    auto* pSignal = static_cast<oCGameCallSignal*>(a_pSignal);
    if (m_pSignal == pSignal)
        return;
    // A call has one list node, so it must leave the old signal's list while m_pSignal still names
    // that signal.
    if (m_pSignal)
        DetachFromSignal(m_pSignal);
    m_pSignal = pSignal;
    pSignal->LinkCall(this);
}

void oIGameCall::DetachFromSignal(oCSerializableCallSignal0* /*a_pSignal*/)
{
    // The argument is ignored, as the call leaves whichever signal it holds; a second detach does
    // nothing.
    if (!m_pSignal)
        return;
    m_pSignal->UnlinkCall(this);
    m_pSignal = nullptr;
}

oCGameScene* oIGameCall::GetScene() const
{
    return m_pSignal ? m_pSignal->GetScene() : nullptr;
}

const oSGameCallContext* oIGameCall::GetContext() const
{
    return m_pSignal ? m_pSignal->GetContext() : nullptr;
}
