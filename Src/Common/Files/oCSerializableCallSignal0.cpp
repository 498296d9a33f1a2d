#include "Common/Files/oCSerializableCallSignal0.h"

#include "Common/Files/oISerializer.h"
#include "Common/Files/oTSerializeVector.h"

// Reflected as a root class: the signal is not an oISerializable, so no
// loader may ever create one as a stored object.
oMETA_CLASS_DEFINE_CONCRETE(oCSerializableCallSignal0, oCSerializableCallSignal0::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)

bool oCSerializableCallSignal0::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.IsWriting())
        RemoveAllCalls();
    if (a_rSerializer.IsWriting() || a_rSerializer.GetFormatVersion().m_u16Minor >= 8)
    {
        uint32_t uMarker = 1;
        if (!a_rSerializer.SerializeUInt32(&uMarker, nullptr))
            return false;
    }
    if (!oTSerializeVector(a_rSerializer, m_vpCalls, "m_vpCalls"))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    // The signal owns what it read: a call named twice, or the root of the
    // load, would be destroyed twice. Such entries are dropped and the load
    // fails.
    bool bOwnable = true;
    for (uint32_t i = 0; i < m_vpCalls.Count(); ++i)
    {
        oISerializableCall0* pCall = m_vpCalls[i];
        bool bDrop = pCall && static_cast<oISerializable*>(pCall) == a_rSerializer.GetRoot();
        for (uint32_t j = 0; j < i && !bDrop && pCall; ++j)
            bDrop = m_vpCalls[j] == pCall;
        if (bDrop)
        {
            m_vpCalls[i] = nullptr;
            bOwnable = false;
        }
    }
    return bOwnable;
}

void oCSerializableCallSignal0::AddCall(oISerializableCall0* a_pCall)
{
    if (!a_pCall)
        return;
    m_vpCalls.Add(a_pCall);
    a_pCall->OnAttached();
    OnCallAdded(a_pCall);
}

void oCSerializableCallSignal0::AttachAllCalls()
{
    for (uint32_t i = 0; i < m_vpCalls.Count(); ++i)
        if (oISerializableCall0* pCall = m_vpCalls[i])
        {
            pCall->OnAttached();
            OnCallAdded(pCall);
        }
}

void oCSerializableCallSignal0::RemoveAllCalls()
{
    while (m_vpCalls.Count() != 0)
    {
        const uint32_t uLast = m_vpCalls.Count() - 1;
        oISerializableCall0* pCall = m_vpCalls[uLast];
        if (pCall)
        {
            OnCallRemoved(pCall);
            pCall->OnDetached();
        }
        m_vpCalls.RemoveAt(uLast);
        oDestroySerializable(pCall);
    }
}
