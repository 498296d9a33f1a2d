/*
 * Registers the game object class for reflection and stores one field, the name; the life cycle
 * marks and scene pointers are not saved.
 */
#include "Engine/GameObjects/oCGameObject.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameObject, oCGameObject::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game object"));
}

bool oCGameObject::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sName, "m_sName");
}
