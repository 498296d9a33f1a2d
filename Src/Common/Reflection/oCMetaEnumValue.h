#pragma once

#include "Common/Reflection/oIMetaItem.h"

#include <cstdint>

// One enumerator of a reflected enumeration: its own 32-bit identifier
// (distinct from its value), a name, a label and the integer value. Owned by
// exactly one enum meta class.
class oCMetaEnumValue : public oIMetaItem
{
public:
    // UiVisible and ScriptExposed set.
    oCMetaEnumValue(std::uint32_t a_uId, std::int32_t a_iValue) : oIMetaItem(true, true, a_uId), m_iValue(a_iValue) {}

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::EnumValue; }

    std::int32_t GetValue() const { return m_iValue; }

    std::int32_t m_iValue;
};
