/*
 * Defines the metaclass of the spawn data that carries a legacy object, and gives it its label and
 * version.
 */
#include "Game/World/oCQ1EntitySpawnData.h"

#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntitySpawnData, oCQ1EntitySpawnData::ClassId, oCEntitySpawnData,
                            oEMetaRoute::Virtual)

void oCQ1EntitySpawnData::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 entity spawn data"));
    a_pClass->SetVersion(1, 0);
}
