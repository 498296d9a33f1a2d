#include "Common/Files/oCSerializableCallSignal0.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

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
    // The signal owns what it reads: each call is taken (a call named twice
    // or the root of the load is refused and fails the read).
    return oTSerializeOwnedVector(a_rSerializer, m_vpCalls, "m_vpCalls");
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
