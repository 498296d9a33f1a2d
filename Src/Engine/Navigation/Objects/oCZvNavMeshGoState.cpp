/*
 * Stores and reflects a single enabled switch for a navigation mesh object.
 */
#include "Engine/Navigation/Objects/oCZvNavMeshGoState.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCZvNavMeshGoState, oCZvNavMeshGoState::ClassId, oIGoState, oEMetaRoute::Virtual)

void oCZvNavMeshGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCZvNavMeshGoState;
    a_pClass->SetLabel(oSStringRef("NavMesh Go state"));
    oCreateMetaAttribute<bool, C>(0x0BCA9981, oSStringRef("m_bIsEnabled"), oMETA_OFFSETOF(C, m_bIsEnabled));
}

bool oCZvNavMeshGoState::Serialize(oISerializer& a_rSerializer)
{
    // The switch is the whole stored form, with no base part before it, so another field here
    // would change the layout.
    return a_rSerializer.SerializeBool(&m_bIsEnabled, nullptr);
}
