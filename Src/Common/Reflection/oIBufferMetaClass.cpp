#include "Common/Reflection/oIBufferMetaClass.h"

#include "Common/Reflection/oIBufferObjectMetaProperty.h"
#include "Common/Reflection/oICollectionBase.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oSMetaRegistrationContext.h"

namespace
{
bool oIsKnownType(oIMetaType* a_pType)
{
    return a_pType && a_pType != oMetaTypeNotCreated();
}
} // namespace

oIBufferMetaClass::oIBufferMetaClass(oIMetaType* a_pElement) : m_pElementMetaType(a_pElement)
{
    oCreateCollectionBaseMetaClass();
    SetName("oCTBuffer<>");
    SetLabel("Buffer");
    SetId(ClassId);
}

oIMetaType* oIBufferMetaClass::GetElementMetaType() const
{
    return oIsKnownType(m_pElementMetaType) ? m_pElementMetaType : nullptr;
}

void oIBufferMetaClass::BuildNames()
{
    oBuildCollectionNames(this, GetElementMetaType(), "oCTBuffer<", "Buffer of ");
}

void oIBufferMetaClass::ClearNames()
{
    oCMetaClass::ClearNames();
    if (oIMetaType* pElement = GetElementMetaType())
        pElement->ClearNames();
}

void oIBufferMetaClass::SetupDefaultAspect()
{
    LinkUnderIfCreated(oGetCollectionBaseMetaClass());
    SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
}

void oBuildCollectionNames(oIMetaType* a_pClass, oIMetaType* a_pElement, const char* a_szPrefix,
                           const char* a_szLabelPrefix)
{
    if (a_pClass->GetName().IsOwned() || !a_pElement)
        return;
    a_pElement->BuildNames();
    oCTString<char> sName;
    sName.AppendCStr(a_szPrefix);
    sName.Append(a_pElement->GetName());
    sName.AppendChar('>');
    oCTString<char> sLabel;
    sLabel.AppendCStr(a_szLabelPrefix);
    sLabel.Append(a_pElement->GetDisplayName());
    a_pClass->SetName(sName);
    a_pClass->SetLabel(sLabel);
}

void oMetaHookBufferObjects(bool a_bStart)
{
    if (!a_bStart)
        return;
    oEnsureMetaRegistries();
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    const oSMetaRegistrationContext& rContext = oGetMetaRegistrationContext();
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
    {
        if ((*pClasses)[i]->GetId() != oIBufferMetaClass::ClassId)
            continue;
        oIBufferMetaClass* pBuffer = static_cast<oIBufferMetaClass*>((*pClasses)[i]);
        oIBufferObjectMetaProperty* pProperty = oMetaNew<oIBufferObjectMetaProperty>();
        pProperty->SetId(oIBufferObjectMetaProperty::MemberId);
        pProperty->SetName("Objects");
        if (!rContext.m_sCategory.IsEmpty())
            pProperty->m_sCategory = rContext.m_sCategory;
        pProperty->m_sSubCategory = rContext.m_sSubCategory;
        pBuffer->AddProperty(pProperty);
        pBuffer->SetElementProperty(pProperty);
    }
}
