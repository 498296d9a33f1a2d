/*
 * Names a vector meta class after its element type, which is reached through the base buffer meta
 * class.
 */
#include "Common/Reflection/oIVectorMetaClass.h"

#include "Common/Reflection/oIBufferMetaClass.h"

oIVectorMetaClass::oIVectorMetaClass()
{
    SetName("oCTVectorr<>");
    SetLabel("Vector");
    SetId(ClassId);
}

oIBufferMetaClass* oIVectorMetaClass::GetBufferMetaClass()
{
    return static_cast<oIBufferMetaClass*>(GetBase());
}

oIMetaType* oIVectorMetaClass::GetElementMetaType()
{
    oIBufferMetaClass* pBuffer = GetBufferMetaClass();
    return pBuffer ? pBuffer->GetElementMetaType() : nullptr;
}

void oIVectorMetaClass::BuildNames()
{
    oBuildCollectionNames(this, GetElementMetaType(), "oCTVector<", "Vector of ");
}

void oIVectorMetaClass::ClearNames()
{
    oCMetaClass::ClearNames();
    // The generated name contains the element's, so clearing passes on to the element type, if one
    // is linked.
    if (oIMetaType* pElement = GetElementMetaType())
        pElement->ClearNames();
}
