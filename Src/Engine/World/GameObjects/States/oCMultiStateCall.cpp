/*
 * Lets a game call move a multi state store's switch. Serialize fills in the path, the state and
 * the flag, the signal hooks link and unlink the store pointer, and Invoke resolves that pointer
 * and acts on the store, doing nothing when it finds none.
 */
#include "Engine/World/GameObjects/States/oCMultiStateCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMultiStateCall, oCMultiStateCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCMultiStateCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Progress modify"));
}

oCMultiStateCall::oCMultiStateCall() : m_pStore(static_cast<oIGoPtrOwner*>(this)) {}

oCMultiStateCall::oCMultiStateCall(const oCMultiStateCall& a_rOther)
    : oIGameCall(a_rOther)
    , m_pStore(static_cast<oIGoPtrOwner*>(this))
    , m_uState(a_rOther.m_uState)
    , m_bApplyNow(a_rOther.m_bApplyNow)
{
    m_pStore.SetPath(a_rOther.m_pStore.GetPath());
}

bool oCMultiStateCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && m_pStore.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeUInt32(&m_uState, nullptr) && a_rSerializer.SerializeBool(&m_bApplyNow, nullptr);
}

void oCMultiStateCall::Invoke()
{
    auto* pStore = dynamic_cast<oCMultiStateStoreGo*>(oResolveCallPointer(m_pStore));
    if (!pStore)
        return;
    // Select comes before Apply because the applied states may destroy the store, and so that they
    // already read the new position. With m_uState 1 and m_bApplyNow false the switch reads 1
    // while no object changes.
    pStore->Select(m_uState);
    if (m_bApplyNow)
        pStore->Apply(m_uState);
}

void oCMultiStateCall::OnSignalRegister()
{
    m_pStore.Link(oEGoPtrLinkReason::Link);
}

void oCMultiStateCall::OnSignalUnregister()
{
    m_pStore.Unlink();
}

void oCMultiStateCall::OnSignalPostRegister()
{
    // Unlinking first means the pointer is linked afresh, not a second time on top of an existing
    // link.
    OnSignalUnregister();
    OnSignalRegister();
}
