/*
 * Wraps a terrain collision component as a placed object: the constructor sets the component to
 * follow the transform and adds it, and saving and bounds are passed on to it.
 */
#include "Engine/Physics/Objects/oCPhysicTerrainGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicTerrainGo, oCPhysicTerrainGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCPhysicTerrainGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPhysicTerrainGo;
    oSetMetaClassCategory(a_pClass, oGetPhysicsMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Terrain Col"));
    oCreateMetaMethod<C, void>(RecomputeMethodId, oSStringRef("Sc_RecomputeHeightMapFromGo"),
                               &C::Sc_RecomputeHeightMapFromGo);
}

oCPhysicTerrainGo::oCPhysicTerrainGo()
{
    m_oTerrain.SetFollowTransform(true);
    AddComponent(&m_oTerrain, oCString());
}

oCPhysicTerrainGo::~oCPhysicTerrainGo()
{
    // The component is a member and is destroyed before the base class, so it has to be taken out
    // first.
    RemoveComponent(&m_oTerrain);
}

bool oCPhysicTerrainGo::Serialize(oISerializer& a_rSerializer)
{
    // The placed part comes first; if it fails, the terrain isn't touched.
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oTerrain, nullptr);
}

void oCPhysicTerrainGo::GetBounds(oCBox3& a_rOut) const
{
    a_rOut = m_oTerrain.GetWorldBounds();
}
