#include "Common/Reflection/oICollectionAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oICollectionAccess, 60450, oIAccess, oEMetaRoute::Virtual)

oICollectionAccess::oICollectionAccess()
    : m_auReserved(), m_pfnFirstHook(nullptr), m_auReservedAfterFirstHook(), m_pfnItemLabel(nullptr),
      m_pfnSecondHook(nullptr)
{
}

oIMetaProperty* oICollectionAccess::GetElementProperty(const oCVariant&)
{
    return nullptr;
}

void oICollectionAccess::GetItemLabel(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCTString<char>& a_rOut)
{
    if (m_pfnItemLabel)
    {
        m_pfnItemLabel(a_rCollection, a_uIndex, a_rOut);
        return;
    }
    const bool bFlag = a_rOut.GetFlag();
    a_rOut.Truncate(0);
    a_rOut.SetFlag(bFlag);
    a_rOut.AppendFormat("Item % 2d", static_cast<int>(a_uIndex));
}

std::uintptr_t oICollectionAccess::CallFirstHook(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC)
{
    return m_pfnFirstHook ? m_pfnFirstHook(a_uA, a_uB, a_uC) : 0;
}

std::uintptr_t oICollectionAccess::CallSecondHook(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC)
{
    return m_pfnSecondHook ? m_pfnSecondHook(a_uA, a_uB, a_uC) : 0;
}
