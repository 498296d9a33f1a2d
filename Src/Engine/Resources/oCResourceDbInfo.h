#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A resource database record that object files may hold. Its fields have no
// meaning the program uses; they are stored and read back. Registers no
// members: only its own Serialize stores them.
class oCResourceDbInfo : public oISerializable
{
    oMETA_CLASS_DECLARE(oCResourceDbInfo);

public:
    static constexpr std::uint32_t ClassId = 287524415;

    oMETA_CLASS_VIRTUALS()

    // Text 1, text 2, values 1 and 2, the pair (value 3, value 4), values 5
    // to 7, the real.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sText1;
    std::uint32_t m_uValue1 = 0;
    std::uint32_t m_uValue2 = 0;
    std::uint32_t m_auValues34[2] = {};
    std::uint32_t m_uValue5 = 0;
    std::uint32_t m_uValue6 = 0;
    std::uint32_t m_uValue7 = 0;
    float m_fReal = 0.0f;
    oCString m_sText2;
};
