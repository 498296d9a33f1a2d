#pragma once

#include "Engine/World/GameObjects/oISynchronizable.h"

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIMetaField;

// What the editor shows of one synchronised member of an object: the
// object and the member (both null until set), read through the
// accessors "GetMode", "Ui_GetFieldLabel", "GetMemberId" and "GetMember".
// A plain value: copies share the object and the member, which must
// outlive them.
struct oSSyncFieldInfo
{
    oMETA_CLASS_DECLARE(oSSyncFieldInfo);

public:
    static constexpr std::uint32_t ClassId = 0xD06F131;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oSSyncFieldInfo() = default;
    oSSyncFieldInfo(oISynchronizable* a_pObject, oIMetaField* a_pMember) : m_pObject(a_pObject), m_pMember(a_pMember)
    {
    }

    // The object's mode for the member (oISynchronizable::GetMode); Unset
    // without an object or a member.
    oISynchronizable::oEMode GetMode() const;
    // The member's label, or its name when the label is empty; empty
    // without a member.
    oCString Ui_GetFieldLabel() const;
    // 0 without a member.
    std::uint32_t GetMemberId() const;
    oIMetaField* GetMember() const { return m_pMember; }

    oISynchronizable* m_pObject = nullptr;
    oIMetaField* m_pMember = nullptr;
};
