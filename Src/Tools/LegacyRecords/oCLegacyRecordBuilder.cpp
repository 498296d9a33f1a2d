/*
 * Appends values to one growing byte vector, shifting integers out low byte first so the result
 * does not depend on the host. Begin and End are tied only by the position Begin returns, so
 * blocks can nest as long as the caller keeps each position.
 */
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <cstring>

oCLegacyRecordBuilder& oCLegacyRecordBuilder::U8(std::uint8_t a_u)
{
    m_vBytes.push_back(a_u);
    return *this;
}

oCLegacyRecordBuilder& oCLegacyRecordBuilder::U16(std::uint16_t a_u)
{
    m_vBytes.push_back(std::uint8_t(a_u));
    m_vBytes.push_back(std::uint8_t(a_u >> 8));
    return *this;
}

oCLegacyRecordBuilder& oCLegacyRecordBuilder::U32(std::uint32_t a_u)
{
    for (int i = 0; i < 4; ++i)
        m_vBytes.push_back(std::uint8_t(a_u >> (8 * i)));
    return *this;
}

oCLegacyRecordBuilder& oCLegacyRecordBuilder::F32(float a_f)
{
    // Copies the bit pattern: 1.0f becomes 00 00 80 3F.
    std::uint32_t u = 0;
    std::memcpy(&u, &a_f, 4);
    return U32(u);
}

oCLegacyRecordBuilder& oCLegacyRecordBuilder::Bytes(const void* a_pData, std::size_t a_uSize)
{
    const std::uint8_t* p = static_cast<const std::uint8_t*>(a_pData);
    m_vBytes.insert(m_vBytes.end(), p, p + a_uSize);
    return *this;
}

oCLegacyRecordBuilder& oCLegacyRecordBuilder::String(const char* a_pText)
{
    if (!a_pText)
        return U16(0xFFFF);
    const std::size_t uLength = std::strlen(a_pText);
    // Only the length marks the end; no terminator is written.
    U16(std::uint16_t(uLength));
    return Bytes(a_pText, uLength);
}

std::size_t oCLegacyRecordBuilder::Begin()
{
    const std::size_t uPosition = m_vBytes.size();
    U32(0);
    return uPosition;
}

void oCLegacyRecordBuilder::End(std::size_t a_uPlaceholder)
{
    // With a placeholder at 0 and 6 bytes after it, 10 is stored.
    PatchU32(a_uPlaceholder, std::uint32_t(m_vBytes.size()));
}

void oCLegacyRecordBuilder::PatchU32(std::size_t a_uPosition, std::uint32_t a_uValue)
{
    // Bytes beyond the end are dropped; a patch never grows the record.
    for (int i = 0; i < 4 && a_uPosition + std::size_t(i) < m_vBytes.size(); ++i)
        m_vBytes[a_uPosition + std::size_t(i)] = std::uint8_t(a_uValue >> (8 * i));
}
