/*
 * Reads, writes and presents a data member through its byte offset and value type. GetValue,
 * SetValue and AppendSubjects all take the location from GetElementAddress, so they agree on how
 * an index maps to memory. Callers must pass a live object and an index within the row of values.
 */
#include "Common/Reflection/oIMetaAttribute.h"

#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oIMetaClass.h"

#include <new>
#include "Common/Reflection/oIMetaType.h"
#include "Common/Reflection/oMetaCopyRefusal.h"

void* oIMetaAttribute::GetElementAddress(void* a_pObject, std::int32_t a_iIndex) const
{
    char* pMember = static_cast<char*>(a_pObject) + m_uOffset;
    // With offset 16 and a 12-byte value type, index 2 gives 16 + 2 * 12 = 40 bytes into the
    // object.
    if (a_iIndex != 0 && a_iIndex != -1)
        pMember += static_cast<std::intptr_t>(a_iIndex) * static_cast<std::intptr_t>(m_pValueType->GetSizeAlign()->m_uSize);
    return pMember;
}

void oIMetaAttribute::GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t)
{
    a_rOut.Set(GetElementAddress(a_pObject, a_iIndex), m_pValueType, false);
}

void oIMetaAttribute::SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t)
{
    void* pElement = GetElementAddress(a_pObject, a_iIndex);
    // The check comes before the destruction, so a refused copy leaves the old value in place.
    if (!oMetaCheckCopy(m_pValueType))
        return;
    m_pValueType->Destruct(pElement);
    m_pValueType->CopyConstruct(pElement, a_rIn.GetValue());
}

void oIMetaAttribute::AppendSubjects(void* a_pObject, oCTVector<oCRecSubject>& a_rSubjects)
{
    const oCVariant oValue(GetElementAddress(a_pObject, -1), m_pValueType);
    if (m_pValueType->GetKind() != oEMetaItemKind::Class)
    {
        new (a_rSubjects.InsertOne(a_rSubjects.Count()))
            oCRecSubject(oValue, m_pValueType->GetDefaultAspect(), 0, this, -1);
        return;
    }
    oCTVector<oIMetaAspect*> vAspects;
    static_cast<oIMetaClass*>(m_pValueType)->CollectAdapterAspects(vAspects);
    const std::uint32_t uCount = vAspects.Count() < MaxSubjectAspects ? vAspects.Count() : MaxSubjectAspects;
    for (std::uint32_t i = 0; i < uCount; ++i)
        new (a_rSubjects.InsertOne(a_rSubjects.Count())) oCRecSubject(oValue, vAspects[i], 0, this, -1);
}
