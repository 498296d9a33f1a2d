/*
 * Registers the abstract collection class with the reflection system and labels it.
 */
#include "Common/Files/oICollection.h"

oMETA_CLASS_DEFINE_ABSTRACT(oICollection, oICollection::ClassId, oISerializable, oEMetaRoute::Virtual)

void oICollection::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Collection"));
}
