#include "Engine/World/GameObjects/Standard/oCBasicHeightMapGo.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicHeightMapGo, oCBasicHeightMapGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCBasicHeightMapGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Heightmap"));
    a_pClass->SetVersion(1, VersionMinor);
    // Height maps are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCBasicHeightMapGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer);
}
