#include "Common/Reflection/oCReferenceMetaType.h"

namespace
{
const oSMetaSizeAlign s_oReferenceSizeAlign = {sizeof(void*), alignof(void*)};
}

oCReferenceMetaType::oCReferenceMetaType(oIMetaType* a_pReferee)
    : oIMetaType(ClassId, true)
    , m_pReferee(a_pReferee)
{
    SetName("oCReferenceMetaType");
    SetLabel("Reference meta type");
}

std::uint8_t oCReferenceMetaType::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    a_rKey.Push(oMetaTypeKeyIds::Reference, true);
    return m_pReferee->PushTypeKey(a_rKey);
}

void oCReferenceMetaType::AppendName(oCTString<char>& a_rOut)
{
    m_pReferee->AppendName(a_rOut);
    a_rOut.Append("&");
}

void oCReferenceMetaType::AppendLabel(oCTString<char>& a_rOut)
{
    m_pReferee->AppendLabel(a_rOut);
    a_rOut.Append("&");
}

bool oCReferenceMetaType::IsKindOf(oIMetaType* a_pOther)
{
    if (!a_pOther || a_pOther->GetKind() != oEMetaItemKind::ReferenceType)
        return false;
    return m_pReferee->IsKindOf(static_cast<oCReferenceMetaType*>(a_pOther)->m_pReferee);
}

bool oCReferenceMetaType::IsSame(oIMetaType* a_pOther)
{
    if (!a_pOther || a_pOther->GetKind() != oEMetaItemKind::ReferenceType)
        return false;
    return m_pReferee->IsSame(static_cast<oCReferenceMetaType*>(a_pOther)->m_pReferee);
}

const oSMetaSizeAlign* oCReferenceMetaType::GetSizeAlign()
{
    return &s_oReferenceSizeAlign;
}

void* oCReferenceMetaType::Construct(void* a_pStorage)
{
    if (a_pStorage)
        *static_cast<void**>(a_pStorage) = nullptr;
    return a_pStorage;
}

void oCReferenceMetaType::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    if (a_pDestination)
        *static_cast<void**>(a_pDestination) = *static_cast<void* const*>(a_pSource);
}
