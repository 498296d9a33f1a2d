/*
 * Registers the prefab class for reflection with its label and version, on top of the plain game
 * object.
 */
#include "Engine/GameObjects/oCMultiGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMultiGameObject, oCMultiGameObject::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCMultiGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Prefab"));
    a_pClass->SetVersion(1, 7);
}
