/*
 * Registers the finder test object with the meta system and serializes its query settings after
 * the part of the placed object it derives from.
 */
#include "Engine/Entities/Action/oCGpnTestGo.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGpnTestGo, oCGpnTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCGpnTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Finder Test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCGpnTestGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The order of these calls is the stored layout and differs from the order of the members in
    // the class, so it has to stay when members move. A failed step skips the rest and makes the
    // result false.
    return oCPosRotGo::Serialize(s) && s.SerializeUInt32(&m_uGpnCount, nullptr) &&
           s.SerializeFloat(&m_fGpnRadius, nullptr) && s.SerializeFloat(&m_fGpnSpawnRadius, nullptr) &&
           s.SerializeInt32(&m_iGpnTestId, nullptr) && s.SerializeBool(&m_bIgnoreGpnRadius, nullptr) &&
           s.SerializeFloat(&m_fAroundRadiusMin, nullptr) && s.SerializeFloat(&m_fAroundRadiusMax, nullptr) &&
           s.SerializeFloat(&m_fConeAngle, nullptr) && s.SerializeFloat(&m_fLineLength, nullptr);
}
