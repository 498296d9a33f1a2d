#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One additional-content package as the platform knows it: its identifier on
// the platform and the file that holds it once installed. The managers
// (oIAdditionalContentManager, oIShopManager) are given packages; nothing in
// the engine reads the other stored values, which are kept unchanged.
//
// Stored, without names: the identifier, the 64-bit value, the signed value,
// then the four texts. The run-time words are copied but never stored.
class oCAdditionalContent : public oISerializable, public oCTNodeListNode<oCAdditionalContent, 0>
{
    oMETA_CLASS_DECLARE(oCAdditionalContent);

public:
    static constexpr std::uint32_t ClassId = 0x477B5B;

    oMETA_CLASS_VIRTUALS()

    oCAdditionalContent() = default;
    // Every field but the list links.
    oCAdditionalContent(const oCAdditionalContent&) = default;
    oCAdditionalContent& operator=(const oCAdditionalContent&) = default;
    ~oCAdditionalContent() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    const oCString& GetFilePath() const { return m_sFilePath; }

    // Run-time words, not stored.
    std::uint32_t m_uRuntimeWord = 0;
    std::uint64_t m_u64RuntimeWord = 0;
    std::uint32_t m_uRuntimeCount = 4;
    // Stored.
    std::uint32_t m_uPlatformId = 0;
    std::uint64_t m_u64Value = 0;
    std::int32_t m_iValue = INT32_MIN;
    oCString m_sText1;
    oCString m_sText2;
    oCString m_sFilePath; // the package's file once installed
    oCString m_sText4;
};
