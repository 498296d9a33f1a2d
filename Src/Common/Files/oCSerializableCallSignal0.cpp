#include "Common/Files/oCSerializableCallSignal0.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oTSerializeVector.h"

// Reflected as a root class: the signal is not an oISerializable, so no
// loader may ever create one as a stored object.
oMETA_CLASS_DEFINE_CONCRETE(oCSerializableCallSignal0, oCSerializableCallSignal0::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)

bool oCSerializableCallSignal0::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.IsWriting() && !RemoveAllCalls())
        return false; // a hook destroyed the signal
    if (a_rSerializer.IsWriting() || a_rSerializer.GetFormatVersion().m_u16Minor >= 8)
    {
        uint32_t uMarker = 1;
        if (!a_rSerializer.SerializeUInt32(&uMarker, nullptr))
            return false;
    }
    // The signal owns what it reads: each call is taken (a call named twice
    // or the root of the load is refused and fails the read).
    return oTSerializeOwnedVector(a_rSerializer, m_vpCalls, "m_vpCalls");
}

void oCSerializableCallSignal0::AddCall(oISerializableCall0* a_pCall, bool a_bCreated)
{
    if (!a_pCall)
        return;
    m_vpCalls.Add(a_pCall);
    a_pCall->AttachToSignal(this);
    OnCallAdded(a_pCall, a_bCreated);
}

bool oCSerializableCallSignal0::AttachAllCalls()
{
    return oWalkLifeGuarded(m_vpCalls.Data(), m_vpCalls.Count(), m_oLife, &PlaceOf,
                            [this](oISerializableCall0& a_rCall) {
                                a_rCall.AttachToSignal(this);
                                OnCallAdded(&a_rCall, false);
                            });
}

bool oCSerializableCallSignal0::RemoveAllCalls()
{
    const oCLifeGuard oAlive(m_oLife);
    while (m_vpCalls.Count() != 0)
    {
        uint32_t uLast = m_vpCalls.Count() - 1;
        oISerializableCall0* pCall = m_vpCalls[uLast];
        if (pCall)
        {
            // The hook may take calls out (this one too), add some, or
            // destroy the signal.
            const oCLifeGuard oPlace(pCall->m_oInSignal);
            OnCallRemoved(pCall);
            if (!oAlive.IsAlive())
                return false;
            if (!oPlace.IsAlive())
                continue; // taken out by the hook, and no longer the signal's
            // Still in the array (known by its place, not its address), but
            // maybe no longer last.
            for (uLast = m_vpCalls.Count() - 1; m_vpCalls[uLast] != pCall;)
                --uLast;
            pCall->DetachFromSignal(this);
            pCall->m_oInSignal.Invalidate();
        }
        m_vpCalls.RemoveAt(uLast);
        oDestroySerializable(pCall);
    }
    return true;
}

oISerializableCall0* oCSerializableCallSignal0::RemoveCallAt(uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpCalls.Count())
        return nullptr;
    oISerializableCall0* pCall = m_vpCalls[a_uIndex];
    if (pCall)
    {
        OnCallRemoved(pCall);
        pCall->DetachFromSignal(this);
        pCall->m_oInSignal.Invalidate();
    }
    m_vpCalls.RemoveAt(a_uIndex);
    return pCall;
}

void oCSerializableCallSignal0::DeleteCallAt(uint32_t a_uIndex)
{
    if (oISerializableCall0* pCall = RemoveCallAt(a_uIndex))
        oDestroySerializable(pCall);
}

oISerializableCall0* oCSerializableCallSignal0::DuplicateCallAt(uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpCalls.Count() || !m_vpCalls[a_uIndex])
        return nullptr;
    auto* pCopy = static_cast<oISerializableCall0*>(DuplicateObject(m_vpCalls[a_uIndex]));
    if (!pCopy)
        return nullptr;
    m_vpCalls.Insert(a_uIndex + 1, pCopy);
    pCopy->AttachToSignal(this);
    OnCallAdded(pCopy, false);
    return pCopy;
}

oISerializableCall0* oCSerializableCallSignal0::CreateCall(oIFactory& a_rFactory)
{
    oISerializableCall0* pCall = a_rFactory.Create();
    if (!pCall)
        return nullptr;
    a_rFactory.PrepareCall(pCall);
    AddCall(pCall, true);
    return pCall;
}

bool oCSerializableCallSignal0::InvokeAll()
{
    return oWalkLifeGuarded(
        m_vpCalls.Data(), m_vpCalls.Count(), m_oLife,
        [](oISerializableCall0& a_rCall) -> const oCLifeAnchor& { return a_rCall.m_oInSignal; },
        [](oISerializableCall0& a_rCall) { a_rCall.Invoke(); });
}
