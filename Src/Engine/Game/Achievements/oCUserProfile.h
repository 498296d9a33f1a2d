#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One person playing on this machine: a generated identifier (a GUID text),
// the operating system's name of the user and a few preferences that are
// stored, read and copied unchanged. Profiles are kept by value in the local
// game information (oCLocalGameInfo).
//
// Stored in this order, each field from the class version that added it on
// (reading a file of an older version leaves the missing fields at their
// defaults; writing writes all): identifier and user name (1.0), third text
// (1.1), fourth and fifth texts (1.2), first integer (1.3), second integer
// (1.4).
class oCUserProfile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCUserProfile);

public:
    static constexpr std::uint32_t ClassId = 5782;
    // The class version whose files hold every field.
    static constexpr std::uint32_t VersionMinor = 4;
    // Longest user name kept, in bytes.
    static constexpr std::uint32_t MaxUserNameLength = 127;

    oMETA_CLASS_VIRTUALS()
    // The class version 1.4.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUserProfile() = default;
    oCUserProfile(const oCUserProfile&) = default;
    oCUserProfile& operator=(const oCUserProfile&) = default;
    ~oCUserProfile() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    // A new identifier: a random GUID in the form
    // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (lower-case hexadecimal,
    // 38 characters).
    static oCString MakeIdentifier();

    bool operator==(const oCUserProfile& a_rOther) const;

    oCString m_sIdentifier;
    oCString m_sUserName;
    oCString m_sText3;
    std::int32_t m_iValue1 = 100;
    std::int32_t m_iValue2 = 50;
    oCString m_sText4;
    oCString m_sText5;
};

oCONTAINER_EMBEDDED_OBJECT(oCUserProfile);
