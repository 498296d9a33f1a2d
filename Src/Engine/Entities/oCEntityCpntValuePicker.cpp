#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValuePicker, oCEntityCpntValuePicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntityCpntValuePicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Value Picker"));
}

bool oCEntityCpntValuePicker::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sOutput, nullptr) && a_rSerializer.SerializeObject(&m_oConstant, nullptr);
}

oCEntityValueUnion oCEntityCpntValuePicker::Pick() const
{
    oCEntityValueUnion oValue;
    if (!m_sOutput.IsEmpty() && m_pOwner != nullptr && m_pOwner->GetOutput(m_sOutput, oValue))
        return oValue;
    return m_oConstant;
}

void oCEntityCpntValueListener::Bind(const oCEntityCpntValuePicker* a_pPicker, void* a_pObject, oFnChanged a_pfnChanged)
{
    m_pPicker = a_pPicker;
    m_pObject = a_pObject;
    m_pfnChanged = a_pfnChanged;
    m_oValue = a_pPicker ? a_pPicker->Pick() : oCEntityValueUnion();
}

void oCEntityCpntValueListener::Unbind()
{
    m_pPicker = nullptr;
    m_pObject = nullptr;
    m_pfnChanged = nullptr;
}

void oCEntityCpntValueListener::Refresh()
{
    if (m_pPicker == nullptr)
        return;
    if (!m_oValue.UpdateFrom(m_pPicker->Pick()))
        return;
    if (m_pfnChanged)
        m_pfnChanged(m_pObject, *this);
}
