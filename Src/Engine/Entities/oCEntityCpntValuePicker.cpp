#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include "Common/Kernel/Hash/oHash.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValuePicker, oCEntityCpntValuePicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntSettings, oIEntityCpntSettings::ClassId, oISerializable, oEMetaRoute::Virtual)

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

void oIEntityCpntSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetBasicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Entity component settings"));
}

bool oIEntityCpntSettings::SetName(const oCString& a_rsName)
{
    if (a_rsName.Length() > MaxNameLength)
        return false;
    m_sName = a_rsName;
    m_uNameId = m_sName.IsEmpty() ? 0u : oStringHash(m_sName.GetText(), m_sName.Length());
    return true;
}

void oIEntityCpntSettings::GetClassLabel(oCString& a_rOut) const
{
    oIMetaClass* pClass = GetMetaClass();
    a_rOut.Reset();
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
}

void oIEntityCpntSettings::GetDisplayName(oCString& a_rOut) const
{
    if (m_uNameId != 0)
        a_rOut = m_sName;
    else
        GetClassLabel(a_rOut);
}

namespace
{
std::uint32_t oCpntNameId(const oCString& a_rsName)
{
    return a_rsName.IsEmpty() ? 0u : oStringHash(a_rsName.GetText(), a_rsName.Length());
}
} // namespace

bool oIEntityCpntSettings::SetUniqueName(const oCString& a_rsRequested)
{
    if (a_rsRequested.Length() > MaxNameLength)
        return false;
    m_sName.Reset();
    m_uNameId = 0;
    oCString sBase;
    if (a_rsRequested.IsEmpty())
        GetClassLabel(sBase);
    else
        sBase = a_rsRequested;
    const char* pText = sBase.GetText();
    const std::uint32_t uLength = sBase.Length();
    std::uint32_t uDigits = 0;
    while (uDigits < uLength && pText[uLength - 1 - uDigits] >= '0' && pText[uLength - 1 - uDigits] <= '9')
        ++uDigits;
    std::uint64_t uCounter = 0;
    oCString sStem;
    oSStringRef oSeparator;
    if (uDigits != 0 && uDigits <= MaxCounterDigits)
    {
        sStem.AssignMid(sBase, 0, uLength - uDigits);
        for (std::uint32_t i = uLength - uDigits; i < uLength; ++i)
            uCounter = uCounter * 10 + std::uint64_t(pText[i] - '0');
    }
    else
    {
        uDigits = 0;
        sStem = sBase;
        if (uLength != 0 && pText[uLength - 1] != '_')
            oSeparator = oSStringRef("_");
    }
    oCString sCandidate = sBase;
    std::uint32_t uId = oCpntNameId(sCandidate);
    const auto Taken = [this](std::uint32_t a_uId) {
        if (m_pTemplate == nullptr)
            return false;
        for (const oIEntityCpntSettings* p : m_pTemplate->GetCpntSettings())
            if (p != this && p->m_uNameId == a_uId)
                return true;
        return false;
    };
    while (Taken(uId))
    {
        ++uCounter;
        char acCounter[32];
        std::snprintf(acCounter, sizeof(acCounter), "%0*llu", int(uDigits), static_cast<unsigned long long>(uCounter));
        sCandidate = sStem;
        sCandidate.Append(oSeparator);
        sCandidate.AppendCStr(acCounter);
        uId = oCpntNameId(sCandidate);
    }
    m_sName = sCandidate;
    m_uNameId = uId;
    return true;
}

bool oIEntityCpntSettings::SortsBefore(const oIEntityCpntSettings& a_rA, const oIEntityCpntSettings& a_rB)
{
    const std::int32_t iA = a_rA.GetSortPriority(), iB = a_rB.GetSortPriority();
    if (iA != iB)
        return iA > iB;
    const std::uint32_t uA = a_rA.GetClassId(), uB = a_rB.GetClassId();
    if (uA != uB)
        return uA > uB;
    oCString sA, sB;
    a_rA.GetDisplayName(sA);
    a_rB.GetDisplayName(sB);
    const int iCompare = std::memcmp(sA.GetText(), sB.GetText(), std::min(sA.Length(), sB.Length()));
    return iCompare != 0 ? iCompare < 0 : sA.Length() < sB.Length();
}
