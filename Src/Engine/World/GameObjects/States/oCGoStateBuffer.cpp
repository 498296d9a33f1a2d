/*
 * Holds owned object states and loads them onto targets by index, so the position in the list is
 * the only link between a state and its object.
 */
#include "Engine/World/GameObjects/States/oCGoStateBuffer.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoStateBuffer, oCGoStateBuffer::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGoStateBuffer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("GameObject States"));
}

oCGoStateBuffer::oCGoStateBuffer(const oCGoStateBuffer& a_rOther) : oISerializable(a_rOther)
{
    oCloneGoStates(a_rOther.m_vpGoStates, m_vpGoStates);
}

bool oCGoStateBuffer::Serialize(oISerializer& a_rSerializer)
{
    // A read replaces the list, so the states owned so far are destroyed first.
    if (!a_rSerializer.IsWriting())
        Clear();
    return oTSerializeOwnedVector(a_rSerializer, m_vpGoStates, nullptr);
}

void oCGoStateBuffer::Apply(const oCTVector<oCGameObject*>& a_rvpTargets) const
{
    // The shorter list decides: 3 targets and 5 states load states 0 to 2.
    const std::uint32_t uCount = a_rvpTargets.Count() < m_vpGoStates.Count() ? a_rvpTargets.Count()
                                                                              : m_vpGoStates.Count();
    for (std::uint32_t i = 0; i < uCount; ++i)
        oLoadGoStateChecked(a_rvpTargets[i], m_vpGoStates[i]);
}
