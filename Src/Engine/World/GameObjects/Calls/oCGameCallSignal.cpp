#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

#include <cstdio>

static_assert(sizeof(oSGameCallContext) <= oCGameCallScheduleStep::ArgBytes,
              "a queued game call keeps a copy of its firing's context");

// Reflection constructs an ownerless, empty signal and never copies one
// (signals are members built with their owner; Assign copies calls).
oMETA_CLASS_DEFINE_CONCRETE(oCGameCallSignal, oCGameCallSignal::ClassId, oCSerializableCallSignal0, oEMetaRoute::Virtual)

void oCGameCallSignal::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game signal"));
}

oCGameCallSignal::~oCGameCallSignal()
{
    (void)RemoveAllCalls(); // a teardown goes on
}

bool oCGameCallSignal::Serialize(oISerializer& a_rSerializer)
{
    if (!oCSerializableCallSignal0::Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetFormatVersion().m_u16Minor < 8)
        return true;
    std::uint32_t uVersion = 1;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
        return false;
    if (uVersion < 1)
        return true;
    bool bUnused = false;
    return a_rSerializer.SerializeBool(&bUnused, nullptr);
}

bool oCGameCallSignal::SerializeMember(oISerializer& a_rSerializer)
{
    const bool bResult = Serialize(a_rSerializer);
    if (bResult && !a_rSerializer.IsWriting())
        return AttachAllCalls(); // false: a hook destroyed the signal
    return bResult;
}

oIGameCall* oCGameCallSignal::AsGameCall(oISerializableCall0* a_pCall)
{
    return dynamic_cast<oIGameCall*>(a_pCall);
}

void oCGameCallSignal::OnCallAdded(oISerializableCall0* a_pCall, bool /*a_bCreated*/)
{
    if (!m_bRegistered)
        return;
    if (oIGameCall* pCall = AsGameCall(a_pCall))
        pCall->OnSignalRegister();
}

void oCGameCallSignal::OnCallRemoved(oISerializableCall0* a_pCall)
{
    if (!m_bRegistered)
        return;
    if (oIGameCall* pCall = AsGameCall(a_pCall))
    {
        // The call may be destroyed next: its queued entries must not run.
        DropQueuedEntries(pCall);
        pCall->OnSignalUnregister();
    }
}

void oCGameCallSignal::DropQueuedEntries(oIGameCall* a_pCall)
{
    if (m_pScene)
        m_pScene->GetGameCallStep().RemoveCallsOf(a_pCall);
}

void oCGameCallSignal::LinkCall(oIGameCall* a_pCall)
{
    oPushListNodeBack<0>(m_lCalls, a_pCall);
}

void oCGameCallSignal::UnlinkCall(oIGameCall* a_pCall)
{
    if (!a_pCall->IsLinked() || a_pCall->GetList() != &m_lCalls)
        return;
    DropQueuedEntries(a_pCall);
    oUnlinkListNode<0>(m_lCalls, a_pCall);
    a_pCall->m_oListEntry.Invalidate();
}

void oCGameCallSignal::Trigger(const oSGameCallContext& a_rContext)
{
    if (!m_pScene)
        return;
    // From the last call to the first: each entry goes before those due at
    // the same time, so the calls of one firing run in list order.
    for (oIGameCall* pCall = m_lCalls.IsEmpty() ? nullptr : m_lCalls.GetLast(); pCall;
         pCall = pCall->GetPrevious())
        if (pCall->m_bEnable)
            m_pScene->QueueGameCall(pCall->m_fDelay, &RunQueuedCall, pCall, &a_rContext, sizeof(a_rContext));
}

void oCGameCallSignal::RunQueuedCall(void* a_pCall, const void* a_pContext)
{
    auto* pCall = static_cast<oIGameCall*>(a_pCall);
    oCGameCallSignal* pSignal = pCall->GetSignal();
    if (!pSignal)
        return;
    pSignal->InvokeNow(pCall, *static_cast<const oSGameCallContext*>(a_pContext));
}

void oCGameCallSignal::InvokeNow(oIGameCall* a_pCall, const oSGameCallContext& a_rContext)
{
    if (!a_pCall)
        return;
    // Kept and put back: a call may run another call of its own signal. It
    // may also destroy the signal (with its holder), also building another
    // in its storage: nothing of it is touched then.
    const oSGameCallContext* pOuter = m_pContext;
    m_pContext = &a_rContext;
    const oCLifeGuard oAlive(GetLife());
    a_pCall->Invoke();
    if (oAlive.IsAlive())
        m_pContext = pOuter;
}

bool oCGameCallSignal::Register(oCGameScene* a_pScene)
{
    m_pScene = a_pScene;
    m_bRegistered = true;
    return oWalkLinkedElements(m_lCalls, GetLife(), [](oIGameCall& a_rCall) { a_rCall.OnSignalRegister(); });
}

bool oCGameCallSignal::CancelPending()
{
    if (!oWalkLinkedElements(m_lCalls, GetLife(), [this](oIGameCall& a_rCall) {
            DropQueuedEntries(&a_rCall);
            a_rCall.OnSignalUnregister();
        }))
        return false;
    m_pScene = nullptr;
    m_bRegistered = false;
    return true;
}

bool oCGameCallSignal::OnSignalPostRegister()
{
    return oWalkLinkedElements(m_lCalls, GetLife(), [](oIGameCall& a_rCall) { a_rCall.OnSignalPostRegister(); });
}

bool oCGameCallSignal::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    return oWalkLinkedElements(m_lCalls, GetLife(), [&](oIGameCall& a_rCall) {
        a_rCall.CheckData(a_uLevel, a_rReport, a_pObject);
    });
}

void oCGameCallSignal::Assign(const oCGameCallSignal& a_rSource)
{
    if (&a_rSource == this)
        return;
    if (!RemoveAllCalls())
        return; // a hook destroyed this signal
    // A call's copy is written and read back by its own code, and a copy
    // that joins a registered signal registers: either may take calls out
    // of the source, add some, or destroy either signal. The source's calls
    // are those it held when the copy began, each passed over once it left;
    // the copy stops when this signal went.
    const oCLifeGuard oAlive(GetLife());
    const oCTVector<oISerializableCall0*>& rvpSource = a_rSource.GetCalls();
    if (!oWalkLifeGuarded(rvpSource.Data(), rvpSource.Count(), a_rSource.GetLife(), &PlaceOf,
                          [&](oISerializableCall0& a_rCall) -> bool {
                              oISerializable* pCopy = DuplicateObject(&a_rCall);
                              if (!oAlive.IsAlive())
                              {
                                  oDestroySerializable(pCopy);
                                  return false;
                              }
                              if (!pCopy)
                              {
                                  std::fprintf(stderr,
                                               "Game signal: a call cannot be copied; the copy is without it\n");
                                  return true;
                              }
                              AddCall(static_cast<oISerializableCall0*>(pCopy), false);
                              return oAlive.IsAlive();
                          }))
        return; // the source went: the copy holds the calls copied before
}

void oCGameCallSignal::AppendLabel(oCString& a_rsOut) const
{
    const std::uint32_t uCount = m_lCalls.GetCount();
    if (uCount == 0)
        a_rsOut.AppendCStr("empty");
    else if (uCount == 1)
        a_rsOut.AppendCStr("1 call");
    else
        oFormat(a_rsOut, "{0} calls", uCount);
}
