/*
 * Registers a placed object holding one spherical coordinate and stores that coordinate after the
 * base part.
 */
#include "Engine/World/GameObjects/Standard/oCSphericalTestGo.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSphericalTestGo, oCSphericalTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCSphericalTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spherical test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCSphericalTestGo::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failure, and its order is the stored layout of the three
    // floats.
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_oVal.m_fLongitude, nullptr) &&
           a_rSerializer.SerializeFloat(&m_oVal.m_fLatitude, nullptr) &&
           a_rSerializer.SerializeFloat(&m_oVal.m_fRadius, nullptr);
}
